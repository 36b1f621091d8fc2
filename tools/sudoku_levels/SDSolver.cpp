/*
 * Counts the solutions of a grid by exhaustive search and rates it by logical deduction. Both
 * solvers keep digit sets as bit masks in which digit d is bit d. The search loads the givens into
 * row, column and box masks and then recurses, undoing each trial. The logical solver instead
 * keeps a mask of candidates per cell and only ever removes from it, so it starts afresh for each
 * tier of techniques.
 */
#include "tools/sudoku_levels/SDSolver.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace sudoku {
namespace {

// Bit 0 stays unused, so a digit is its own shift count and std::countr_zero gives the digit back
// without an offset.
constexpr std::uint16_t kAll = 0x3FE;  // bits 1..9

// Boxes are numbered 0 to 8 from left to right, then down: cell 44 gives 1 * 3 + 8 / 3 = 5.
int boxOf(int at) {
    return (at / 27) * 3 + (at % 9) / 3;
}

// The 27 units (9 rows, 9 columns, 9 boxes) as cell indices, and each cell's 20 peers.
struct Units {
    // Units 0-8 are rows, 9-17 columns and 18-26 boxes. pointing() and boxLine() pass these ranges
    // as numbers, so the order must not change.
    std::array<std::array<int, 9>, 27> cells{};
    std::array<std::array<int, 20>, 81> peers{};
    Units() {
        for (int i = 0; i < 9; ++i) {
            for (int k = 0; k < 9; ++k) {
                cells[i][k] = 9 * i + k;                                              // row i
                cells[9 + i][k] = 9 * k + i;                                          // column i
                // Box 7, k = 4 gives 54 + 3 + 9 + 1 = 67, the middle cell of that box at row 7,
                // column 4.
                cells[18 + i][k] = 27 * (i / 3) + 3 * (i % 3) + 9 * (k / 3) + k % 3;  // box i
            }
        }
        for (int at = 0; at < 81; ++at) {
            int n = 0;
            for (int other = 0; other < 81; ++other) {
                if (other == at) continue;
                // The single condition adds a cell once even if it shares both a line and the box:
                // 8 + 8 + 4 others fill the 20 places exactly.
                if (other / 9 == at / 9 || other % 9 == at % 9 || boxOf(other) == boxOf(at))
                    peers[at][n++] = other;
            }
        }
    }
};

const Units& units() {
    // Built on the first call; C++ makes that initialization happen once even when several threads
    // arrive together, and afterwards the table is only read.
    static const Units u;
    return u;
}

// --- The exact solver: bit masks per row, column and box, most constrained cell first ----

struct Search {
    std::array<std::uint16_t, 9> row{}, col{}, box{};
    SDGrid grid{};
    int found = 0;
    int limit = 2;
    SDGrid* first = nullptr;

    // Extends the grid by one cell per call, choosing the empty cell with the fewest possible
    // digits to keep the branching small. On return the masks are as they were and the chosen cell
    // is empty again.
    void run() {
        int best = -1;
        // One more than the nine digits a cell can have, so the first empty cell is taken at once.
        int bestCount = 10;
        std::uint16_t bestMask = 0;
        for (int at = 0; at < 81; ++at) {
            if (grid[at]) continue;
            const std::uint16_t free = kAll & ~(row[at / 9] | col[at % 9] | box[boxOf(at)]);
            const int count = std::popcount(free);
            if (count < bestCount) {
                best = at;
                bestCount = count;
                bestMask = free;
                // No cell can do better usefully: 1 is a forced move, and 0 is a dead end whose
                // empty mask skips the loop below.
                if (count <= 1) break;
            }
        }
        if (best < 0) {
            // No empty cell is left, so this is a solution. Only the first is copied, and only if
            // the caller asked for it.
            if (found++ == 0 && first) *first = grid;
            return;
        }
        const int r = best / 9, c = best % 9, b = boxOf(best);
        // m &= m - 1 drops the lowest set bit, so a mask with bits 2 and 4 tries 2, then 4.
        // Testing `found` here ends the loops of all outer calls too once the limit is reached.
        for (std::uint16_t m = bestMask; m && found < limit; m &= m - 1) {
            const int d = std::countr_zero(m);
            const std::uint16_t bit = static_cast<std::uint16_t>(1u << d);
            grid[best] = static_cast<std::uint8_t>(d);
            row[r] |= bit;
            col[c] |= bit;
            box[b] |= bit;
            run();
            // Clearing the bit is an exact undo, because the digit was free in all three masks
            // before it was set.
            row[r] &= ~bit;
            col[c] &= ~bit;
            box[b] &= ~bit;
        }
        grid[best] = 0;
    }
};

// --- The logical solver ---------------------------------------------------------------------

class Logic {
  public:
    explicit Logic(const SDGrid& puzzle) {
        cand_.fill(kAll);
        // Givens go through place(), so they strike candidates from their peers, and a repeated
        // given marks the grid broken.
        for (int at = 0; at < 81; ++at)
            if (puzzle[at]) place(at, puzzle[at]);
    }

    bool contradiction() const { return broken_; }
    bool solved() const {
        for (int at = 0; at < 81; ++at)
            if (!grid_[at]) return false;
        return true;
    }

    // Applies the techniques of `tier` until none changes anything; true when solved.
    bool solve(int tier) {
        while (!broken_ && !solved()) {
            // After any progress the loop starts again from singles, so harder techniques run only
            // when the easier ones are stuck. It ends because each change places a digit or
            // removes a candidate.
            if (singles()) continue;
            if (tier >= 2 && (subsets(2) || pointing())) continue;
            if (tier >= 3 && (subsets(3) || boxLine())) continue;
            break;
        }
        return !broken_ && solved();
    }

  private:
    void place(int at, int d) {
        if (!(cand_[at] >> d & 1) || grid_[at]) {
            broken_ = true;
            return;
        }
        grid_[at] = static_cast<std::uint8_t>(d);
        // A filled cell keeps no candidates, so scans for open places pass over it without a
        // separate test.
        cand_[at] = 0;
        for (int p : units().peers[at]) cand_[p] &= ~(1u << d);
    }

    bool singles() {
        bool changed = false;
        for (int at = 0; at < 81; ++at) {
            if (grid_[at]) continue;
            // An open cell without candidates means that the digits placed so far can't be
            // completed.
            if (cand_[at] == 0) {
                broken_ = true;
                return false;
            }
            if (std::popcount(cand_[at]) == 1) {
                place(at, std::countr_zero(cand_[at]));
                changed = true;
            }
        }
        for (const auto& unit : units().cells) {
            for (int d = 1; d <= 9; ++d) {
                int where = -1, count = 0;
                bool placed = false;
                for (int at : unit) {
                    // A placed digit has no candidates left in its unit, so without this flag it
                    // would look like a digit with nowhere to go.
                    if (grid_[at] == d) placed = true;
                    if (cand_[at] >> d & 1) {
                        where = at;
                        ++count;
                    }
                }
                if (placed) continue;
                if (count == 0) {
                    broken_ = true;
                    return false;
                }
                if (count == 1) {
                    place(where, d);
                    changed = true;
                }
            }
        }
        return changed;
    }

    // Naked and hidden subsets of `size` cells (digits) within a unit.
    bool subsets(int size) {
        bool changed = false;
        for (const auto& unit : units().cells) {
            std::vector<int> open;
            for (int at : unit)
                if (!grid_[at]) open.push_back(at);
            const int n = static_cast<int>(open.size());
            // With no more open cells than `size` there is no other cell to remove candidates
            // from.
            if (n <= size) continue;
            // Naked: `size` cells whose candidates together are `size` digits.
            forEachChoice(n, size, [&](const std::vector<int>& pick) {
                // Two cells with only 3 and 7 between them use up both digits, so 3 and 7 leave
                // the unit's other open cells. A triple need not have three candidates in each
                // cell: {1,2}, {2,3} and {1,3} also count.
                std::uint16_t together = 0;
                for (int i : pick) together |= cand_[open[i]];
                if (std::popcount(together) != size) return;
                for (int i = 0; i < n; ++i) {
                    if (std::find(pick.begin(), pick.end(), i) != pick.end()) continue;
                    if (cand_[open[i]] & together) {
                        cand_[open[i]] &= ~together;
                        changed = true;
                    }
                }
            });
            // Hidden: `size` digits whose cells together are `size` cells.
            std::vector<int> digits;
            for (int d = 1; d <= 9; ++d) {
                bool placed = false;
                for (int at : unit) placed = placed || grid_[at] == d;
                if (!placed) digits.push_back(d);
            }
            const int m = static_cast<int>(digits.size());
            if (m <= size) continue;
            forEachChoice(m, size, [&](const std::vector<int>& pick) {
                std::uint16_t chosen = 0;
                for (int i : pick) chosen |= static_cast<std::uint16_t>(1u << digits[i]);
                std::vector<int> cells;
                for (int at : open)
                    if (cand_[at] & chosen) cells.push_back(at);
                if (static_cast<int>(cells.size()) != size) return;
                for (int at : cells) {
                    // If 2 and 5 fit only in cells holding {2,5,8} and {2,5,9}, both cells shrink
                    // to {2,5}.
                    if (cand_[at] & ~chosen) {
                        cand_[at] &= chosen;
                        changed = true;
                    }
                }
            });
        }
        return changed;
    }

    // A digit's candidates in `from` all lie in one other unit `to`: they leave the rest of
    // `to`. Pointing: from a box to a line; box-line: from a line to a box.
    bool confine(int fromFirst, int fromLast, int toFirst, int toLast) {
        bool changed = false;
        for (int f = fromFirst; f <= fromLast; ++f) {
            const auto& from = units().cells[f];
            for (int d = 1; d <= 9; ++d) {
                std::vector<int> where;
                for (int at : from)
                    if (cand_[at] >> d & 1) where.push_back(at);
                // No place means the digit is already set or can't go here; a single place is a
                // hidden single, which singles() handles.
                if (where.size() < 2) continue;
                for (int t = toFirst; t <= toLast; ++t) {
                    const auto& to = units().cells[t];
                    const bool inside = std::all_of(where.begin(), where.end(), [&](int at) {
                        return std::find(to.begin(), to.end(), at) != to.end();
                    });
                    // If a box has its 4s only at cells 0 and 2, they lie in row 0, so cells 3 to
                    // 8 lose their 4.
                    if (!inside) continue;
                    for (int at : to) {
                        if (std::find(from.begin(), from.end(), at) != from.end()) continue;
                        if (cand_[at] >> d & 1) {
                            cand_[at] &= ~(1u << d);
                            changed = true;
                        }
                    }
                }
            }
        }
        return changed;
    }
    bool pointing() { return confine(18, 26, 0, 17); }
    bool boxLine() { return confine(0, 17, 18, 26); }

    template <typename F>
    static void forEachChoice(int n, int k, F&& f) {
        // Calls f with each ascending choice of k out of n indices, and needs k <= n. For n = 4, k
        // = 2 the order is 01, 02, 03, 12, 13, 23.
        std::vector<int> pick(static_cast<size_t>(k));
        for (int i = 0; i < k; ++i) pick[static_cast<size_t>(i)] = i;
        while (true) {
            f(pick);
            // Finds the rightmost index that can still grow; place i may reach n - k + i. From 03
            // the last place is at its limit, so the first becomes 1 and the rest follow on as 12.
            int i = k - 1;
            while (i >= 0 && pick[static_cast<size_t>(i)] == n - k + i) --i;
            if (i < 0) return;
            ++pick[static_cast<size_t>(i)];
            for (int j = i + 1; j < k; ++j)
                pick[static_cast<size_t>(j)] = pick[static_cast<size_t>(j - 1)] + 1;
        }
    }

    SDGrid grid_{};
    std::array<std::uint16_t, 81> cand_{};
    // Once set it stays set, and solve() then reports failure.
    bool broken_ = false;
};

}  // namespace

int countSDSolutions(const SDGrid& puzzle, int limit, SDGrid* first) {
    Search search;
    search.limit = limit;
    search.first = first;
    for (int at = 0; at < 81; ++at) {
        const int d = puzzle[at];
        if (d == 0) continue;
        // Tested before the shift below, so the digit always fits the mask.
        if (d > 9) return 0;
        const std::uint16_t bit = static_cast<std::uint16_t>(1u << d);
        if ((search.row[at / 9] | search.col[at % 9] | search.box[boxOf(at)]) & bit) return 0;
        search.row[at / 9] |= bit;
        search.col[at % 9] |= bit;
        search.box[boxOf(at)] |= bit;
        search.grid[at] = static_cast<std::uint8_t>(d);
    }
    search.run();
    return search.found;
}

// Nine cells can set all nine digit bits only if no digit repeats. An empty cell sets bit 0 and so
// fails the comparison.
bool isCompleteSDGrid(const SDGrid& grid) {
    for (const auto& unit : units().cells) {
        std::uint16_t seen = 0;
        for (int at : unit) seen |= static_cast<std::uint16_t>(1u << grid[at]);
        if (seen != kAll) return false;
    }
    return true;
}

int rateSDPuzzle(const SDGrid& puzzle) {
    for (int tier = 1; tier <= 3; ++tier) {
        // A fresh start per tier makes the result the lowest tier that solves the puzzle. A grid
        // that is contradictory or can't be finished also ends at 4.
        Logic logic(puzzle);
        if (logic.solve(tier)) return tier;
    }
    return 4;
}

int countSDGivens(const SDGrid& puzzle) {
    int n = 0;
    for (std::uint8_t d : puzzle) n += d != 0;
    return n;
}

}  // namespace sudoku
