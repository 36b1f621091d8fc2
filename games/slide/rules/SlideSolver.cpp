/*
 * Solves a board in stages on a private copy. solveSlide chooses which cells to fill next, and
 * Placer::place searches for the shortest way to bring their tiles home, replays it on the copy
 * and locks the cells. Each stage starts from the board the previous one left, so the order of the
 * stages matters. The one-cell steps gathered on the way are merged into longer taps at the end.
 */
#include "games/slide/rules/SlideSolver.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace slide {

namespace {

// At most three tiles are placed together (the last corner), which keeps states in 32 bits.
constexpr size_t kMaxTracked = 3;

class Placer {
  public:
    // locked_ takes its length from board_, as the parameter has been moved from by then; board_
    // must stay declared before locked_.
    explicit Placer(SlideBoard board)
        : board_(std::move(board)), locked_(board_.cells().size(), false) {}

    // Brings every tile of `values` to its own cell of `targets` without entering a locked
    // cell, then locks those cells. False when no sequence exists (an unsolvable board).
    bool place(const std::vector<int>& values, const std::vector<Cell>& targets);

    const std::vector<Cell>& steps() const { return steps_; }

  private:
    int cellIndex(Cell cell) const { return cell.row * board_.size() + cell.column; }

    SlideBoard board_;
    std::vector<bool> locked_;
    std::vector<Cell> steps_;
};

bool Placer::place(const std::vector<int>& values, const std::vector<Cell>& targets) {
    const int n = board_.size();
    std::vector<Cell> freeCells;
    // Unlocked cells are numbered 0 .. f - 1 without gaps, so the state table shrinks as cells are
    // locked. The hole and the tiles being placed must stand on unlocked cells, since a locked one
    // has index -1.
    std::vector<int> freeIndex(locked_.size(), -1);
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            const Cell cell{column, row};
            if (locked_[cellIndex(cell)]) continue;
            freeIndex[cellIndex(cell)] = static_cast<int>(freeCells.size());
            freeCells.push_back(cell);
        }
    }
    const int f = static_cast<int>(freeCells.size());
    std::vector<std::vector<int>> neighbours(freeCells.size());
    for (int i = 0; i < f; ++i) {
        const Cell c = freeCells[i];
        for (const Cell next : {Cell{c.column + 1, c.row}, Cell{c.column - 1, c.row},
                                Cell{c.column, c.row + 1}, Cell{c.column, c.row - 1}}) {
            if (board_.contains(next) && freeIndex[cellIndex(next)] >= 0) {
                neighbours[i].push_back(freeIndex[cellIndex(next)]);
            }
        }
    }

    // A state packs the hole and every tracked tile as digits of base f, the hole lowest.
    using Tiles = std::array<int, kMaxTracked>;
    const size_t k = values.size();
    Tiles goal{};
    Tiles tiles{};
    std::int64_t stateCount = f;
    for (size_t t = 0; t < k; ++t) {
        goal[t] = freeIndex[cellIndex(targets[t])];
        tiles[t] = freeIndex[cellIndex(board_.cellOf(values[t]))];
        stateCount *= f;
    }
    // For f = 4 with tiles at 0, 1, 2 and the hole at 3, the state is ((2 * 4 + 1) * 4 + 0) * 4 +
    // 3 = 147. The bound for an 8 x 8 board with three tiles is 64^4 = 16777216 states, well
    // inside 32 bits.
    auto encode = [f, k](int hole, const Tiles& at) {
        std::int64_t state = 0;
        for (size_t t = k; t-- > 0;) state = state * f + at[t];
        return static_cast<std::int32_t>(state * f + hole);
    };

    const std::int32_t start = encode(freeIndex[cellIndex(board_.hole())], tiles);
    std::vector<std::int32_t> parent(static_cast<size_t>(stateCount), -1);
    // The start is its own parent, which marks it as visited; -1 means not reached yet.
    parent[start] = start;
    std::vector<std::int32_t> queue{start};
    std::int32_t found = -1;
    for (size_t head = 0; head < queue.size(); ++head) {
        const std::int32_t state = queue[head];
        const int hole = state % f;
        std::int32_t rest = state / f;
        for (size_t t = 0; t < k; ++t, rest /= f) tiles[t] = rest % f;
        // Whole arrays can be compared because entries from k on stay 0 in both. The hole's
        // position is not part of the goal.
        if (tiles == goal) {
            found = state;
            break;
        }
        for (int next : neighbours[hole]) {
            Tiles moved = tiles;
            // Moving the hole to `next` pushes the tile there into the hole's old cell. Tiles that
            // are not tracked need no update, as the state does not record them.
            for (size_t t = 0; t < k; ++t) {
                if (moved[t] == next) moved[t] = hole;
            }
            const std::int32_t child = encode(next, moved);
            if (parent[child] < 0) {
                parent[child] = state;
                queue.push_back(child);
            }
        }
    }
    if (found < 0) return false;

    std::vector<Cell> path;
    // The walk runs from the goal back to the start, hence the reversal. Each entry is the cell
    // the hole enters, which is also the cell to tap, and it borders the hole, so one tile moves
    // per tap.
    for (std::int32_t state = found; state != start; state = parent[state]) {
        path.push_back(freeCells[state % f]);
    }
    std::reverse(path.begin(), path.end());
    for (const Cell cell : path) {
        board_.tap(cell);
        steps_.push_back(cell);
    }
    for (const Cell target : targets) locked_[cellIndex(target)] = true;
    return true;
}

int solvedValue(Cell cell, int n) {
    return cell.row * n + cell.column + 1;
}

// Consecutive one-cell steps in one direction become one tap at the far end of the run.
std::vector<Cell> mergeRuns(Cell hole, const std::vector<Cell>& steps) {
    std::vector<Cell> taps;
    Cell last = hole;
    Cell direction{0, 0};
    for (const Cell step : steps) {
        const Cell stepDirection{step.column - last.column, step.row - last.row};
        // With the hole at (2,2), the steps (1,2), (0,2), (0,1) become the taps (0,2) and (0,1):
        // the second step continues to the left and replaces the first, the third turns upward.
        if (!taps.empty() && stepDirection == direction) {
            taps.back() = step;
        } else {
            taps.push_back(step);
            direction = stepDirection;
        }
        last = step;
    }
    return taps;
}

}  // namespace

std::optional<std::vector<Cell>> solveSlide(const SlideBoard& board) {
    if (!board.isSolvable()) return std::nullopt;
    const int n = board.size();
    Placer placer(board);
    auto placeCells = [&](const std::vector<Cell>& cells) {
        std::vector<int> values;
        for (const Cell cell : cells) values.push_back(solvedValue(cell, n));
        return placer.place(values, cells);
    };
    bool ok = true;
    // For n = 3 this places (0,0), then (1,0) with (2,0); the next loop places (0,1) with (0,2),
    // which leaves the 2 x 2 corner. A failure ends the loops through `ok`.
    for (int row = 0; ok && row < n - 2; ++row) {
        for (int column = 0; ok && column < n - 2; ++column) ok = placeCells({Cell{column, row}});
        // The last two of a row go together: placed one by one the second can be walled in.
        ok = ok && placeCells({Cell{n - 2, row}, Cell{n - 1, row}});
    }
    for (int column = 0; ok && column < n - 2; ++column) {
        ok = placeCells({Cell{column, n - 2}, Cell{column, n - 1}});
    }
    ok = ok && placeCells({Cell{n - 2, n - 2}, Cell{n - 1, n - 2}, Cell{n - 2, n - 1}});
    if (!ok) return std::nullopt;
    return mergeRuns(board.hole(), placer.steps());
}

}  // namespace slide
