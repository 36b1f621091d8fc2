#pragma once
// The acceptance test of a tile level map: the map rules, then set-ups done exactly as the game
// does them at every start (the deal rule with its kinds, extra triples and face-down tiles,
// then the deal solver's check with the seven-slot tray, dealing again while a deal is not
// proved winnable). A map is accepted only when every set-up keeps a deal the solver won
// without using up its bound of deals.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "games/tile/rules/TileBoard.h"
#include "games/tile/rules/TileDealSolver.h"
#include "games/tile/rules/TileDealer.h"

namespace tile {

struct TileLevelReport {
    int tiles = 0;
    int covered = 0;  // tiles covered at the start
    int layers = 0;
    std::vector<std::string> faults;  // map rules broken
    int deals = 0;                    // deals tried
    int won = 0;
    int firstFailedDeal = -1;  // the set-up that kept no proved deal, if any
    int redealt = 0;           // set-ups that dealt more than once
    int maxSetUpDeals = 0;     // the most deals one set-up drew
    DealVerdict failure = DealVerdict::Won;
    std::int64_t maxNodes = 0;
    int casualWins = -1;  // of `casualDeals`, when measured
    int casualDeals = 0;

    bool accepted() const { return faults.empty() && deals > 0 && won == deals; }
};

// Deal `index` of a level: a fixed seed per level and index, the same in every tool and test.
TileBoard tileLevelDeal(const TileGrid& grid, int scene, int level, int index);
// Set-up `index` of a level: the set-up path on the stream of deal `index`, whose first deal
// is that deal.
CheckedDeal tileLevelSetUp(const TileGrid& grid, int scene, int level, int index);

// Checks the rules and up to `deals` deals, stopping at the first deal not won. With
// `casualDeals` > 0 also plays that many deals casually, to measure difficulty.
TileLevelReport checkTileLevel(const TileGrid& grid, int scene, int level, int deals,
                               int casualDeals = 0);

std::ostream& operator<<(std::ostream& out, const TileLevelReport& report);

}  // namespace tile
