#pragma once
// Decides whether one deal of a tile level can be won with a tray of a given size, by exact
// search over the order of picks (no items). The state is the set of tiles left on the board:
// the tray then holds, of each kind, the tiles picked so far modulo three.
//
// The search is exhaustive up to a node budget; a deal it cannot decide within the budget is
// reported as unknown, and the map tools treat unknown as lost.

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "games/tile/rules/TileBoard.h"

namespace tile {

enum class DealVerdict { Won, Lost, Unknown };

struct DealSolution {
    DealVerdict verdict = DealVerdict::Unknown;
    std::vector<int> picks;  // a winning order of tile ids, when won
    std::int64_t nodes = 0;  // states the search visited
};

class TileDealSolver {
  public:
    static constexpr int kMaxTiles = 256;

    explicit TileDealSolver(int traySlots = 7, std::int64_t nodeBudget = 200000)
        : traySlots_(traySlots), nodeBudget_(nodeBudget) {}

    DealSolution solve(const TileBoard& board) const;

  private:
    int traySlots_;
    std::int64_t nodeBudget_;
};

// Plays a deal as a player who cannot see face-down kinds and does not look ahead: a free
// tile that clears, else one that pairs with the tray, else a face-up one whose kind has
// another free tile, else any free tile at random. True when the board empties. Used to
// measure how hard a map is for people; it proves nothing about winnability.
bool playCasually(const TileBoard& board, int traySlots, std::uint32_t seed);

std::ostream& operator<<(std::ostream& out, DealVerdict verdict);

}  // namespace tile
