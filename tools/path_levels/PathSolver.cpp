/*
 * Solves a board by depth-first search with undo, and separately checks a finished answer. Each
 * step picks the unfinished colour with the fewest moves, extends its head by one cell, prunes the
 * board and recurses; a failed branch restores the head, the cell list and the grid before the
 * next choice. The grid, the colours and the remaining budget are shared by all depths, so a
 * Search object serves one run. The checker uses none of the search's state, which lets it judge
 * the generator's witness as well as the solver's answers.
 */
#include "tools/path_levels/PathSolver.h"

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

namespace path {
namespace {

constexpr int kDx[4] = {1, -1, 0, 0};
constexpr int kDy[4] = {0, 0, 1, -1};

class Search {
  public:
    // The grid's numbers differ from the map's: 0 is a free cell here, while the map's 0 is a hole
    // and becomes kHole, and the map's 1 stays 0. The first endpoint met becomes the head and the
    // second the target. Ids must not exceed 16, and each colour should appear exactly twice.
    Search(const PathMap& map, std::int64_t budget)
        : w_(map.columns), h_(map.rows), budget_(budget), grid_(map.ids.size(), 0) {
        std::array<int, 17> first{};
        first.fill(-1);
        for (size_t i = 0; i < map.ids.size(); ++i) {
            const int id = map.ids[i];
            if (id == 0) {
                grid_[i] = kHole;
            } else if (id >= 2) {
                grid_[i] = id;
                if (first[size_t(id)] < 0) {
                    first[size_t(id)] = int(i);
                } else {
                    colours_.push_back({id, first[size_t(id)], int(i), false, {first[size_t(id)]}});
                }
            }
        }
    }

    PathSolveResult run(PathSolution* solution) {
        // A failure without gaveUp_ means every branch was tried or pruned, so it proves that
        // there is no solution.
        if (!solve()) return gaveUp_ ? PathSolveResult::GaveUp : PathSolveResult::Unsolvable;
        if (solution) {
            solution->paths.clear();
            for (const Colour& c : colours_) solution->paths.push_back(c.cells);
        }
        return PathSolveResult::Solved;
    }

  private:
    static constexpr int kHole = -1;
    struct Colour {
        int id;
        int head;
        int target;
        bool done;
        std::vector<int> cells;  // from the first endpoint to the head
    };

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

    // The moves of an unfinished colour: free neighbours of its head, or its target.
    int moves(const Colour& c, int* out) const {
        int n = 0;
        const int hx = c.head % w_, hy = c.head / w_;
        for (int d = 0; d < 4; ++d) {
            const int x = hx + kDx[d], y = hy + kDy[d];
            if (!inside(x, y)) continue;
            const int i = y * w_ + x;
            // The target is taken in the grid from the start, so it needs its own test; other
            // colours' endpoints stay blocked.
            if (grid_[size_t(i)] == 0 || i == c.target) out[n++] = i;
        }
        return n;
    }

    bool isEnd(int i) const {
        for (const Colour& c : colours_)
            if (!c.done && (c.head == i || c.target == i)) return true;
        return false;
    }

    // Every free cell needs two ways in and out (free cells or unfinished ends).
    bool deadEnd() const {
        for (int i = 0; i < w_ * h_; ++i) {
            if (grid_[size_t(i)] != 0) continue;
            int open = 0;
            const int x = i % w_, y = i / w_;
            for (int d = 0; d < 4; ++d) {
                const int nx = x + kDx[d], ny = y + kDy[d];
                if (!inside(nx, ny)) continue;
                const int j = ny * w_ + nx;
                if (grid_[size_t(j)] == 0 || isEnd(j)) ++open;
            }
            if (open < 2) return true;
        }
        return false;
    }

    // Regions of free cells; every unfinished pair must meet one region (or touch), and every
    // region must hold both ends of some unfinished colour.
    bool regionsFail() {
        region_.assign(grid_.size(), -1);
        int regions = 0;
        std::vector<int> stack;
        for (int i = 0; i < w_ * h_; ++i) {
            if (grid_[size_t(i)] != 0 || region_[size_t(i)] >= 0) continue;
            stack.push_back(i);
            // Marked when pushed, not when popped, so that no cell enters the stack twice.
            region_[size_t(i)] = regions;
            while (!stack.empty()) {
                const int at = stack.back();
                stack.pop_back();
                const int x = at % w_, y = at / w_;
                for (int d = 0; d < 4; ++d) {
                    const int nx = x + kDx[d], ny = y + kDy[d];
                    if (!inside(nx, ny)) continue;
                    const int j = ny * w_ + nx;
                    if (grid_[size_t(j)] == 0 && region_[size_t(j)] < 0) {
                        region_[size_t(j)] = regions;
                        stack.push_back(j);
                    }
                }
            }
            ++regions;
        }
        std::vector<char> served(size_t(regions), 0);
        for (const Colour& c : colours_) {
            if (c.done) continue;
            std::uint64_t headRegions = 0;
            bool adjacent = false;
            forNeighbours(c.head, [&](int j) {
                if (j == c.target) adjacent = true;
                // The grid test must come first: a taken cell has region -1, which is no valid
                // shift. Regions 64 apart share a bit, which can only make a pair look joined when
                // it is not, so pruning gets weaker but never drops a solvable board.
                if (grid_[size_t(j)] == 0) headRegions |= 1ull << (region_[size_t(j)] % 64);
            });
            // Touching ends can be joined without a free cell, so they need no common region. They
            // still serve a region that both of them border.
            bool shared = adjacent;
            forNeighbours(c.target, [&](int j) {
                if (grid_[size_t(j)] != 0) return;
                const int r = region_[size_t(j)];
                if (headRegions & (1ull << (r % 64))) {
                    shared = true;
                    served[size_t(r)] = 1;
                }
            });
            if (!shared) return true;
        }
        for (int r = 0; r < regions; ++r)
            if (!served[size_t(r)]) return true;
        return false;
    }

    int freeNeighbours(int i) const {
        int n = 0;
        forNeighbours(i, [&](int j) { n += grid_[size_t(j)] == 0; });
        return n;
    }

    template <typename F>
    void forNeighbours(int i, F f) const {
        const int x = i % w_, y = i / w_;
        for (int d = 0; d < 4; ++d) {
            const int nx = x + kDx[d], ny = y + kDy[d];
            if (inside(nx, ny)) f(ny * w_ + nx);
        }
    }

    bool solve() {
        // Each call costs one step; moves pruned before the call cost nothing.
        if (--budget_ < 0) {
            gaveUp_ = true;
            return false;
        }
        // 5 is more than the four moves a head can have, so the first unfinished colour is always
        // taken; on a tie the earlier colour stays.
        int best = -1, bestCount = 5;
        int options[4];
        for (size_t k = 0; k < colours_.size(); ++k) {
            if (colours_[k].done) continue;
            const int n = moves(colours_[k], options);
            if (n < bestCount) {
                bestCount = n;
                best = int(k);
            }
        }
        if (best < 0) {
            // Later calls come after the region test, which already rejects free cells once all
            // pairs are done. This scan decides the first call on a board without pairs.
            for (int v : grid_)
                if (v == 0) return false;
            return true;
        }
        // A colour that can neither move nor finish makes the whole branch fail.
        if (bestCount == 0) return false;
        // The reference stays valid through the recursion because colours_ does not grow after the
        // constructor.
        Colour& c = colours_[size_t(best)];
        // Asked again, since `options` now holds the moves of the last colour looked at, not of
        // the chosen one.
        int count = moves(c, options);
        // The target first, then the cells with the fewest free neighbours: paths that hug the
        // walls and each other are the ones a filled board needs.
        int choices[4];
        int rank[4];
        for (int k = 0; k < count; ++k) {
            choices[k] = options[k];
            rank[k] = options[k] == c.target ? -1 : freeNeighbours(options[k]);
        }
        // An insertion sort of at most four entries, moving both arrays together: ranks 2, -1, 1
        // become -1, 1, 2. Equal ranks keep the order right, left, down, up.
        for (int a = 1; a < count; ++a)
            for (int b = a; b > 0 && rank[b] < rank[b - 1]; --b) {
                std::swap(rank[b], rank[b - 1]);
                std::swap(choices[b], choices[b - 1]);
            }
        const int oldHead = c.head;
        for (int k = 0; k < count; ++k) {
            const int to = choices[k];
            if (to == c.target) {
                c.done = true;
                c.cells.push_back(to);
                // Success returns without undoing, so that run() can read the finished cell lists.
                if (!deadEnd() && !regionsFail() && solve()) return true;
                c.cells.pop_back();
                c.done = false;
            } else {
                grid_[size_t(to)] = c.id;
                c.head = to;
                c.cells.push_back(to);
                if (!deadEnd() && !regionsFail() && solve()) return true;
                c.cells.pop_back();
                c.head = oldHead;
                grid_[size_t(to)] = 0;
            }
            // Without this the search would go on trying siblings at every depth after the budget
            // is spent.
            if (gaveUp_) return false;
        }
        return false;
    }

    int w_, h_;
    std::int64_t budget_;
    bool gaveUp_ = false;
    std::vector<int> grid_;
    std::vector<int> region_;
    std::vector<Colour> colours_;
};

}  // namespace

PathSolveResult solvePathMap(const PathMap& map, PathSolution* solution, std::int64_t budget) {
    Search search(map, budget);
    return search.run(solution);
}

// Stops at the first fault and writes it to `fault` when given; on success `fault` is left as it
// was. A path may start from either endpoint, and the paths may come in any order.
bool isPathSolution(const PathMap& map, const PathSolution& solution, int maxLinks,
                    std::string* fault) {
    auto fail = [&](const std::string& text) {
        if (fault) *fault = text;
        return false;
    };
    const int w = map.columns;
    std::vector<char> used(map.ids.size(), 0);
    std::array<int, 17> ends{};
    for (int id : map.ids)
        if (id >= 2) ++ends[size_t(id)];
    std::array<char, 17> joined{};
    for (const std::vector<int>& cells : solution.paths) {
        if (cells.size() < 2) return fail("a path of fewer than two cells");
        // Links are the steps between cells: 101 cells make 100 links.
        if (int(cells.size()) - 1 > maxLinks) return fail("a path longer than allowed");
        const int first = cells.front(), last = cells.back();
        // The ends are looked up in the map before the walk below, so their range is checked here
        // first.
        if (first < 0 || last < 0 || size_t(first) >= map.ids.size() ||
            size_t(last) >= map.ids.size())
            return fail("a cell outside the board");
        const int colour = map.ids[size_t(first)];
        if (colour < 2 || map.ids[size_t(last)] != colour || first == last)
            return fail("a path that does not join a pair");
        if (joined[size_t(colour)]) return fail("a pair joined twice");
        joined[size_t(colour)] = 1;
        for (size_t k = 0; k < cells.size(); ++k) {
            const int at = cells[k];
            if (at < 0 || size_t(at) >= map.ids.size()) return fail("a cell outside the board");
            if (used[size_t(at)]) return fail("a cell used twice");
            used[size_t(at)] = 1;
            // Cells between the ends must be plain empty ones, so a path cannot run through
            // another pair's endpoint.
            if (k > 0 && k + 1 < cells.size() && map.ids[size_t(at)] != 1)
                return fail("a path through a hole or an endpoint");
            if (k > 0) {
                const int before = cells[k - 1];
                // Indices one apart may lie on different rows: on a board 7 wide, 6 to 7 gives 6 +
                // 1 and fails.
                const int dx = std::abs(at % w - before % w), dy = std::abs(at / w - before / w);
                if (dx + dy != 1) return fail("a step that is not orthogonal");
            }
        }
    }
    for (int c = 2; c <= 16; ++c) {
        if (ends[size_t(c)] != 0 && ends[size_t(c)] != 2)
            return fail("colour " + std::to_string(c) + " has not two endpoints");
        if (ends[size_t(c)] == 2 && !joined[size_t(c)])
            return fail("colour " + std::to_string(c) + " is not joined");
    }
    // Holes are the only cells that may stay unused.
    for (size_t i = 0; i < map.ids.size(); ++i)
        if (map.ids[i] != 0 && !used[i]) return fail("a cell left empty");
    return true;
}

}  // namespace path
