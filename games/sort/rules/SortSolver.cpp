/*
 * Searches a packed copy of a board for a sequence of moves that sorts it. Both solvers take their
 * moves from candidates, play them with apply and recognise repeats by the canonical form, while
 * the working state keeps the real box order so that recorded indices fit the board. The
 * depth-first solver edits one shared state and undoes moves on the way back; the best-first one
 * keeps nodes with parent links and reads the moves out backwards. Either result then passes
 * through checked.
 */
#include "games/sort/rules/SortSolver.h"

#include <algorithm>
#include <array>
#include <queue>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace sort {

namespace {

// A box packed into four bytes, byte i the colour at place i (0 bottom); 0 marks no ball.
using PackedBox = std::uint32_t;

// Places from count onwards stay 0, so the defaulted comparison over the whole array agrees with
// the hash, which reads only the first count boxes.
struct Packed {
    std::array<PackedBox, kMaxBoxes> boxes{};
    int count = 0;
    bool operator==(const Packed&) const = default;
};

// Relies on balls lying without gaps from place 0, since the first zero byte ends the count:
// 0x00020201 holds three balls.
int ballsIn(PackedBox box) {
    int count = 0;
    while (count < kBoxCapacity && ((box >> (8 * count)) & 0xff) != 0) ++count;
    return count;
}

int colourAt(PackedBox box, int place) {
    return static_cast<int>((box >> (8 * place)) & 0xff);
}

int topColour(PackedBox box) {
    return box == 0 ? 0 : colourAt(box, ballsIn(box) - 1);
}

bool isDone(PackedBox box) {
    if (ballsIn(box) != kBoxCapacity) return false;
    const int c = colourAt(box, 0);
    return colourAt(box, 1) == c && colourAt(box, 2) == c && colourAt(box, 3) == c;
}

int runOf(PackedBox box) {
    const int size = ballsIn(box);
    int run = 0;
    while (run < size && colourAt(box, size - 1 - run) == colourAt(box, size - 1)) ++run;
    return run;
}

Packed pack(const SortBoard& board) {
    Packed packed;
    packed.count = board.boxCount();
    for (int i = 0; i < packed.count; ++i) {
        const std::vector<int>& balls = board.box(i);
        for (size_t p = 0; p < balls.size() && p < kBoxCapacity; ++p) {
            packed.boxes[i] |= static_cast<PackedBox>(balls[p] & 0xff) << (8 * p);
        }
    }
    return packed;
}

// Works on its own copy, so the caller's state keeps its box order and only the lookup key is
// sorted.
Packed canonical(Packed packed) {
    std::sort(packed.boxes.begin(), packed.boxes.begin() + packed.count);
    return packed;
}

bool isSolved(const Packed& packed) {
    for (int i = 0; i < packed.count; ++i) {
        if (packed.boxes[i] != 0 && !isDone(packed.boxes[i])) return false;
    }
    return true;
}

// Checks neither room nor colour, so callers must pass moves taken from candidates. Sizes are read
// again for each ball: two balls from 0x00020201 onto 0x00000002 leave 0x00000001 and 0x00020202.
// The moved balls share one colour, so the same call with from and to swapped undoes a move
// exactly.
void apply(Packed& packed, int from, int to, int count) {
    for (int i = 0; i < count; ++i) {
        const int fromSize = ballsIn(packed.boxes[from]);
        const PackedBox ball = (packed.boxes[from] >> (8 * (fromSize - 1))) & 0xff;
        packed.boxes[from] &= ~(PackedBox{0xff} << (8 * (fromSize - 1)));
        packed.boxes[to] |= ball << (8 * ballsIn(packed.boxes[to]));
    }
}

struct Candidate {
    int from, to, count, priority;
};

// The moves worth trying, most promising first. Every empty box is the same, and moving a box
// of one colour into an empty box only swaps two boxes, so those are left out.
std::vector<Candidate> candidates(const Packed& packed) {
    std::vector<Candidate> moves;
    for (int from = 0; from < packed.count; ++from) {
        const PackedBox source = packed.boxes[from];
        if (source == 0 || isDone(source)) continue;
        const int size = ballsIn(source);
        const int run = runOf(source);
        const int colour = topColour(source);
        bool triedEmpty = false;
        for (int to = 0; to < packed.count; ++to) {
            const PackedBox target = packed.boxes[to];
            if (to == from || isDone(target)) continue;
            if (target == 0) {
                if (triedEmpty || run == size) continue;
                triedEmpty = true;
                moves.push_back({from, to, run, 0});
                continue;
            }
            const int room = kBoxCapacity - ballsIn(target);
            if (room <= 0 || topColour(target) != colour) continue;
            const int count = std::min(run, room);
            // A move that fills the target ranks 3, and a whole run that leaves room ranks 2: a
            // run of 2 into room for 2 gives 3, a run of 1 into room for 3 gives 2.
            const int priority = count == room ? 3 : count == run ? 2 : 1;
            moves.push_back({from, to, count, priority});
        }
    }
    std::stable_sort(moves.begin(), moves.end(), [](const Candidate& a, const Candidate& b) {
        return a.priority > b.priority;
    });
    return moves;
}

// Adds one for each colour change inside a box and one for each further box with a bottom colour
// already seen. Boxes 1,1,2 and 1,2 from the bottom up give one change each plus one shared
// bottom, so 3.
int lowerBound(const Packed& packed) {
    int bound = 0;
    std::array<int, 256> bottoms{};
    for (int i = 0; i < packed.count; ++i) {
        const PackedBox box = packed.boxes[i];
        if (box == 0) continue;
        const int size = ballsIn(box);
        for (int p = 1; p < size; ++p) bound += colourAt(box, p) != colourAt(box, p - 1);
        if (bottoms[colourAt(box, 0)]++ > 0) ++bound;
    }
    return bound;
}

struct PackedHash {
    size_t operator()(const Packed& packed) const {
        std::uint64_t hash = 1469598103934665603ull;
        for (int i = 0; i < packed.count; ++i) {
            hash ^= packed.boxes[i];
            hash *= 1099511628211ull;
            hash ^= hash >> 29;
        }
        return static_cast<size_t>(hash);
    }
};

class DepthFirst {
  public:
    DepthFirst(const SortBoard& board, std::int64_t maxStates)
        : maxStates_(maxStates), state_(pack(board)) {}

    SortSolveResult run() {
        SortSolveResult result;
        visited_.insert(canonical(state_));
        if (search()) result.moves = path_;
        result.states = static_cast<std::int64_t>(visited_.size());
        return result;
    }

  private:
    // On success the recursion returns without undoing anything, which leaves the full solution in
    // path_. On failure each level pops its move and restores state_ before it tries the next one.
    // A state already in visited_ is not searched again, even when it is reached with its boxes in
    // another order.
    bool search() {
        if (isSolved(state_)) return true;
        for (const Candidate& move : candidates(state_)) {
            // Tested before the move is applied, so state_ and path_ still match when the search
            // gives up and the callers unwind.
            if (static_cast<std::int64_t>(visited_.size()) >= maxStates_) return false;
            apply(state_, move.from, move.to, move.count);
            if (visited_.insert(canonical(state_)).second) {
                path_.push_back(SortMove{move.from, move.to, move.count});
                if (search()) return true;
                path_.pop_back();
            }
            apply(state_, move.to, move.from, move.count);
        }
        return false;
    }

    std::int64_t maxStates_;
    Packed state_;
    std::unordered_set<Packed, PackedHash> visited_;
    std::vector<SortMove> path_;
};

// Keeps only a sequence that the board's own rule accepts move by move and that solves it.
SortSolveResult checked(const SortBoard& board, SortSolveResult result) {
    if (!result.moves) return result;
    SortBoard check = board;
    for (const SortMove& move : *result.moves) {
        // The board may move a different number of balls than the search assumed; any difference
        // drops the whole sequence, while the states count is kept.
        if (check.move(move.from, move.to) != move) {
            result.moves.reset();
            return result;
        }
    }
    if (!check.isSolved()) result.moves.reset();
    return result;
}

}  // namespace

SortSolveResult solveSort(const SortBoard& board, std::int64_t maxStates) {
    // pack writes into an array of kMaxBoxes, so a larger board has to be turned away first.
    if (board.boxCount() > kMaxBoxes) return {};
    return checked(board, DepthFirst(board, maxStates).run());
}

SortSolveResult shortestSortSolution(const SortBoard& board, std::int64_t maxStates) {
    if (board.boxCount() > kMaxBoxes) return {};
    // Nodes keep their state in box order, so the moves found are the board's own moves.
    struct Node {
        Packed state;
        int moves;
        int parent;
        SortMove move;
    };
    std::vector<Node> nodes;
    std::unordered_map<Packed, int, PackedHash> best;  // canonical state -> fewest moves seen
    using Entry = std::tuple<int, int, int>;           // bound, -moves, node
    // std::greater puts the smallest tuple on top: the lowest bound first and, among equal bounds,
    // the state with more moves behind it, because the moves are stored negated.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;

    const Packed start = pack(board);
    nodes.push_back(Node{start, 0, -1, {}});
    best[canonical(start)] = 0;
    open.emplace(lowerBound(start), 0, 0);
    SortSolveResult result;
    while (!open.empty()) {
        const auto [bound, negMoves, index] = open.top();
        open.pop();
        // A copy, because push_back below may reallocate nodes and leave a reference dangling.
        const Node node = nodes[index];
        if (best[canonical(node.state)] < node.moves) continue;  // reached more cheaply since
        // Tested when a node is taken out, not when it is added, since a cheaper way to a solved
        // state may still be waiting in the queue.
        if (isSolved(node.state)) {
            std::vector<SortMove> moves;
            for (int at = index; nodes[at].parent >= 0; at = nodes[at].parent) {
                moves.push_back(nodes[at].move);
            }
            std::reverse(moves.begin(), moves.end());
            result.moves = std::move(moves);
            break;
        }
        if (static_cast<std::int64_t>(best.size()) >= maxStates) break;
        for (const Candidate& move : candidates(node.state)) {
            Packed next = node.state;
            apply(next, move.from, move.to, move.count);
            const auto [at, fresh] = best.try_emplace(canonical(next), node.moves + 1);
            // A known state is queued again only when this path is shorter; its older entry stays
            // in the queue and is skipped when it comes up.
            if (!fresh && at->second <= node.moves + 1) continue;
            at->second = node.moves + 1;
            nodes.push_back(
                Node{next, node.moves + 1, index, SortMove{move.from, move.to, move.count}});
            open.emplace(node.moves + 1 + lowerBound(next), -(node.moves + 1),
                         static_cast<int>(nodes.size()) - 1);
        }
    }
    result.states = static_cast<std::int64_t>(best.size());
    return checked(board, std::move(result));
}

int sortMovesLowerBound(const SortBoard& board) {
    // Zero is still a valid lower bound for a board too large to pack.
    if (board.boxCount() > kMaxBoxes) return 0;
    return lowerBound(pack(board));
}

}  // namespace sort
