/*
 * Applies the move rule to boxes kept as stacks, the back of each vector being the top ball.
 * `movableCount` alone decides whether a move is allowed and how many balls it takes; `move` and
 * `legalMoves` both ask it, so they cannot disagree. It also checks the box indices, which the
 * other queries and `undo` use unchecked.
 */
#include "games/sort/rules/SortBoard.h"

#include <algorithm>

namespace sort {

bool SortBoard::isBoxDone(int index) const {
    const std::vector<int>& balls = boxes_[index];
    return balls.size() == kBoxCapacity &&
           std::all_of(balls.begin(), balls.end(), [&](int c) { return c == balls[0]; });
}

// Counts down from the top: [1 2 2] gives 2. An empty box ends the loop before `back()` is read.
int SortBoard::topRun(int index) const {
    const std::vector<int>& balls = boxes_[index];
    int run = 0;
    for (auto at = balls.rbegin(); at != balls.rend() && *at == balls.back(); ++at) ++run;
    return run;
}

int SortBoard::movableCount(int from, int to) const {
    if (!isValidBox(from) || !isValidBox(to) || from == to) return 0;
    if (boxes_[from].empty() || isBoxDone(from) || isBoxDone(to)) return 0;
    const std::vector<int>& target = boxes_[to];
    const int run = topRun(from);
    if (target.empty()) return run;
    // From [1 2 2 2] onto [3 2] the run is 3 and the room 2, so two balls go and one stays behind.
    const int room = kBoxCapacity - static_cast<int>(target.size());
    if (room <= 0 || target.back() != boxes_[from].back()) return 0;
    return std::min(run, room);
}

std::optional<SortMove> SortBoard::move(int from, int to) {
    // The count is fixed before the loop, since each ball taken away changes the run it was
    // measured from.
    const int count = movableCount(from, to);
    if (count == 0) return std::nullopt;
    for (int i = 0; i < count; ++i) {
        boxes_[to].push_back(boxes_[from].back());
        boxes_[from].pop_back();
    }
    return SortMove{from, to, count};
}

// No rule is checked here: after a later move the top balls of `move.to` would be other ones, and
// those would be carried back.
void SortBoard::undo(const SortMove& move) {
    for (int i = 0; i < move.count && !boxes_[move.to].empty(); ++i) {
        boxes_[move.from].push_back(boxes_[move.to].back());
        boxes_[move.to].pop_back();
    }
}

std::vector<SortMove> SortBoard::legalMoves() const {
    std::vector<SortMove> moves;
    for (int from = 0; from < boxCount(); ++from) {
        for (int to = 0; to < boxCount(); ++to) {
            if (const int count = movableCount(from, to); count > 0) {
                moves.push_back(SortMove{from, to, count});
            }
        }
    }
    return moves;
}

bool SortBoard::isSolved() const {
    for (int i = 0; i < boxCount(); ++i) {
        // A box with fewer than four balls of one colour still counts as unsolved.
        if (!boxes_[i].empty() && !isBoxDone(i)) return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const SortMove& move) {
    return out << move.from << "->" << move.to << " x" << move.count;
}

std::ostream& operator<<(std::ostream& out, const SortBoard& board) {
    for (const std::vector<int>& balls : board.boxes()) {
        out << "[";
        for (size_t i = 0; i < balls.size(); ++i) out << (i ? " " : "") << balls[i];
        out << "]";
    }
    return out;
}

}  // namespace sort
