/*
 * Judges a dealt board in two ways. `solve` searches the pick orders depth first, with full
 * knowledge of every kind, on a cover graph built once from the board; it takes a tile, recurses
 * and puts it back, and remembers the positions that failed. `playCasually` instead plays a single
 * game on a copy of the board with a greedy choice that does not look at face-down kinds. Both
 * hold the tray as a count per kind modulo three plus a total load, because a third tile of a kind
 * clears the other two.
 */
#include "games/tile/rules/TileDealSolver.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ostream>
#include <random>
#include <unordered_set>

namespace tile {

namespace {

using Bits = std::array<std::uint64_t, TileDealSolver::kMaxTiles / 64>;

// Each word is mixed into the running value, so its position in the array counts too. The set
// still compares the full bits, so a collision costs time but cannot confuse two positions.
struct BitsHash {
    size_t operator()(const Bits& bits) const {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::uint64_t word : bits) {
            h ^= word + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
            h *= 0xBF58476D1CE4E5B9ull;
        }
        return static_cast<size_t>(h ^ (h >> 31));
    }
};

// The cover relation of a board: which tiles lie on which.
struct CoverGraph {
    // Indexed by position in the board's list, as are the two lists below, not by tile id.
    std::vector<int> kind;
    std::vector<std::vector<int>> coveredBy;  // tiles lying on this one
    std::vector<std::vector<int>> lyingOn;    // tiles this one lies on

    explicit CoverGraph(const TileBoard& board) {
        const std::vector<int>& ids = board.boardTiles();
        const int n = static_cast<int>(ids.size());
        kind.resize(n);
        coveredBy.resize(n);
        lyingOn.resize(n);
        for (int i = 0; i < n; ++i) kind[i] = board.tile(ids[i]).kind;
        for (int i = 0; i < n; ++i) {
            const TileCell& a = board.tile(ids[i]).cell;
            for (int j = 0; j < n; ++j) {
                const TileCell& b = board.tile(ids[j]).cell;
                // Any higher layer counts, not just the next one: a tile at column 4, row 2, layer
                // 1 is covered by one at column 5, row 3, layer 3, but not by one at column 6.
                if (b.layer > a.layer && std::abs(b.col - a.col) <= 1 &&
                    std::abs(b.row - a.row) <= 1) {
                    coveredBy[i].push_back(j);
                    lyingOn[j].push_back(i);
                }
            }
        }
    }
};

class Search {
  public:
    Search(const CoverGraph& graph, int traySlots, std::int64_t budget)
        : g_(graph), slots_(traySlots), budget_(budget) {
        const int n = static_cast<int>(g_.kind.size());
        left_.fill(0);
        for (int i = 0; i < n; ++i) left_[i / 64] |= 1ull << (i % 64);
        covering_.resize(n);
        underneath_.resize(n);
        for (int i = 0; i < n; ++i) {
            covering_[i] = static_cast<int>(g_.coveredBy[i].size());
            underneath_[i] = static_cast<int>(g_.lyingOn[i].size());
        }
        // Kinds start at 1, so index 0 stays unused.
        inTray_.assign(kTileKindCount + 1, 0);
        remaining_ = n;
    }

    DealSolution run() {
        DealSolution solution;
        const bool won = dive();
        solution.nodes = nodes_;
        if (won) {
            solution.verdict = DealVerdict::Won;
            solution.picks = path_;
        } else {
            // Lost means that the search ran to its end; a search cut off by the budget proves
            // nothing.
            solution.verdict = aborted_ ? DealVerdict::Unknown : DealVerdict::Lost;
        }
        return solution;
    }

  private:
    bool isLeft(int i) const { return (left_[i / 64] >> (i % 64)) & 1; }

    void take(int i) {
        left_[i / 64] &= ~(1ull << (i % 64));
        for (int below : g_.lyingOn[i]) --covering_[below];
        for (int above : g_.coveredBy[i]) --underneath_[above];
        const int k = g_.kind[i];
        inTray_[k] = (inTray_[k] + 1) % 3;
        // The third of a kind never adds to the load, and the two waiting for it leave: a load of
        // 6 becomes 4.
        load_ += inTray_[k] == 0 ? -2 : 1;
        --remaining_;
    }

    void putBack(int i) {
        left_[i / 64] |= 1ull << (i % 64);
        for (int below : g_.lyingOn[i]) ++covering_[below];
        for (int above : g_.coveredBy[i]) ++underneath_[above];
        const int k = g_.kind[i];
        // Undone before the count steps back, because a count of 0 is what shows that this pick
        // had cleared a triple.
        load_ -= inTray_[k] == 0 ? -2 : 1;
        inTray_[k] = (inTray_[k] + 2) % 3;
        ++remaining_;
    }

    bool dive() {
        if (remaining_ == 0) return true;
        if (aborted_) return false;
        // The tiles left are enough as a key: they fix which were taken, and so the tray's counts,
        // whatever the order of the picks.
        if (failed_.count(left_)) return false;
        if (++nodes_ > budget_) {
            aborted_ = true;
            return false;
        }
        const int n = static_cast<int>(g_.kind.size());
        // Free tiles of one kind that lie on nothing left are interchangeable: they stay free
        // and uncover nothing, so one of them per kind is enough to try.
        std::array<bool, kTileKindCount + 1> looseSeen{};
        std::array<int, kTileKindCount + 1> freeOfKind{};
        candidates_.clear();
        for (int i = 0; i < n; ++i) {
            if (!isLeft(i) || covering_[i] != 0) continue;
            // Counted before the loose duplicates are skipped, so three loose tiles of a kind
            // still count as a possible clear.
            ++freeOfKind[g_.kind[i]];
            if (underneath_[i] == 0) {
                if (looseSeen[g_.kind[i]]) continue;
                looseSeen[g_.kind[i]] = true;
            }
            candidates_.push_back(i);
        }
        std::vector<std::pair<int, int>> order;  // (rank, tile)
        order.reserve(candidates_.size());
        for (int i : candidates_) {
            const int k = g_.kind[i];
            const int tray = inTray_[k];
            // With 7 slots and a load of 6, only a pick that completes a triple is allowed; with a
            // load of 5 any kind may still be added.
            if (tray != 2 && load_ + 1 > slots_ - 1) continue;  // the pick would fill the tray
            // Clears first, then picks that set up a clear from free tiles, then the rest;
            // among equals, tiles that uncover more.
            int rank;
            if (tray == 2) {
                rank = 0;
            } else if (tray + freeOfKind[k] >= 3) {
                rank = tray == 1 ? 1 : 2;
            } else {
                rank = tray == 1 ? 3 : 4;
            }
            // The smallest value is tried first: rank 2 with 5 tiles beneath gives 1995, ahead of
            // rank 2 with 1 beneath at 1999. The list is local because deeper calls overwrite
            // `candidates_`.
            order.emplace_back(rank * 1000 - underneath_[i], i);
        }
        std::sort(order.begin(), order.end());
        for (const auto& [rank, i] : order) {
            take(i);
            path_.push_back(i);
            const bool won = dive();
            // Runs on a win as well, so the counts are restored, while `path_` keeps the winning
            // picks.
            putBack(i);
            if (won) return true;
            path_.pop_back();
            // Leaves before the position is recorded as failed, since not all of its picks were
            // tried.
            if (aborted_) return false;
        }
        failed_.insert(left_);
        return false;
    }

    const CoverGraph& g_;
    int slots_;
    std::int64_t budget_;
    Bits left_;
    std::vector<int> covering_;    // tiles left lying on each tile
    std::vector<int> underneath_;  // tiles left beneath each tile
    std::vector<int> inTray_;      // per kind, picked modulo three
    int load_ = 0;
    int remaining_ = 0;
    std::int64_t nodes_ = 0;
    bool aborted_ = false;
    std::vector<int> candidates_;
    std::vector<int> path_;
    std::unordered_set<Bits, BitsHash> failed_;
};

}  // namespace

DealSolution TileDealSolver::solve(const TileBoard& board) const {
    if (board.boardTiles().size() > static_cast<size_t>(kMaxTiles)) return {};
    for (int id : board.boardTiles()) {
        const int kind = board.tile(id).kind;
        // The kind indexes arrays of `kTileKindCount` + 1 entries, so one outside 1..24 must not
        // reach the search.
        if (kind < 1 || kind > kTileKindCount) return {};
    }
    const CoverGraph graph(board);
    DealSolution solution = Search(graph, traySlots_, nodeBudget_).run();
    // Report tile ids, not search indices.
    for (int& pick : solution.picks) pick = board.boardTiles()[static_cast<size_t>(pick)];
    return solution;
}

// The same board, slots and seed give the same game, as the seed only settles ties between equally
// ranked tiles. Returns true once the board is empty and false as soon as the tray is full.
bool playCasually(const TileBoard& start, int traySlots, std::uint32_t seed) {
    std::mt19937 random(seed);
    TileBoard board = start;
    std::array<int, kTileKindCount + 1> inTray{};
    int load = 0;
    while (!board.isEmpty()) {
        const std::vector<int>& free = board.activeTiles();
        std::array<int, kTileKindCount + 1> freeFaceUp{};
        for (int id : free) {
            if (!board.tile(id).isHidden) ++freeFaceUp[board.tile(id).kind];
        }
        // What the player can see: a kind that the tray and the free face-up tiles can
        // complete is finished first; otherwise a tile that uncovers others, preferring kinds
        // already in the tray. A face-down tile is a guess.
        std::vector<int> best;
        // Ranks are never negative, so the first free tile always replaces this start value.
        int bestRank = -1;
        for (int id : free) {
            const BoardTile& t = board.tile(id);
            int rank = 0;
            if (!t.isHidden && inTray[t.kind] + freeFaceUp[t.kind] >= 3) {
                rank = 1000 + inTray[t.kind];
            } else {
                int underneath = 0;
                for (int below = 1; below < t.cell.layer; ++below) {
                    for (int dc = -1; dc <= 1; ++dc) {
                        for (int dr = -1; dr <= 1; ++dr) {
                            underneath +=
                                board.grid().occupied(below, t.cell.col + dc, t.cell.row + dr);
                        }
                    }
                }
                // Uncovering outweighs the tray: 3 tiles beneath and 1 of the kind in the tray
                // give 31, against 22 for 2 beneath and 2 in the tray. A face-down tile gets no
                // tray bonus, as that would reveal its kind.
                rank = 10 * underneath + (t.isHidden ? 0 : inTray[t.kind]);
            }
            if (rank > bestRank) {
                bestRank = rank;
                best.clear();
            }
            if (rank == bestRank) best.push_back(id);
        }
        const int pick = best[random() % best.size()];
        const int kind = board.tile(pick).kind;
        board.take(pick);
        inTray[kind] = (inTray[kind] + 1) % 3;
        load += inTray[kind] == 0 ? -2 : 1;
        // Checked after the clear, so a tile that completes a triple in the last slot does not
        // lose the game.
        if (load >= traySlots) return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, DealVerdict verdict) {
    switch (verdict) {
        case DealVerdict::Won:
            return out << "won";
        case DealVerdict::Lost:
            return out << "lost";
        case DealVerdict::Unknown:
            return out << "unknown";
    }
    return out;
}

}  // namespace tile
