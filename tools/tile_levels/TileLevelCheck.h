#pragma once
// The acceptance test of a tile level map: the map rules, then the deal solver on random deals
// drawn exactly as the game draws them at every start (its kinds, extra triples and face-down
// tiles). A map is accepted only when every deal is won with the seven-slot tray; a deal the
// solver cannot decide counts as lost.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "games/tile/rules/TileBoard.h"
#include "tools/tile_levels/TileDealSolver.h"

namespace tile {

struct TileLevelReport {
    int tiles = 0;
    int covered = 0;  // tiles covered at the start
    int layers = 0;
    std::vector<std::string> faults;  // map rules broken
    int deals = 0;                    // deals tried
    int won = 0;
    int firstFailedDeal = -1;  // the deal that was not won, if any
    DealVerdict failure = DealVerdict::Won;
    std::int64_t maxNodes = 0;
    int casualWins = -1;  // of `casualDeals`, when measured
    int casualDeals = 0;

    bool accepted() const { return faults.empty() && deals > 0 && won == deals; }
};

// Deal `index` of a level: a fixed seed per level and index, the same in every tool and test.
TileBoard tileLevelDeal(const TileGrid& grid, int scene, int level, int index);

// Checks the rules and up to `deals` deals, stopping at the first deal not won. With
// `casualDeals` > 0 also plays that many deals casually, to measure difficulty.
TileLevelReport checkTileLevel(const TileGrid& grid, int scene, int level, int deals,
                               int casualDeals = 0);

std::ostream& operator<<(std::ostream& out, const TileLevelReport& report);

}  // namespace tile
