#pragma once
// Deals a level the way every set-up does: a deal drawn by the level's deal rule is checked by
// the deal solver within a fixed node budget before the first tile shows, and a deal it does
// not prove winnable is dealt again from the same random stream. A deal proved winnable at
// once is kept as it is, so such deals look exactly as they always did.

#include <cstdint>

#include "games/tile/rules/TileBoard.h"
#include "games/tile/rules/TileDealSolver.h"

namespace tile {

// At most this many deals at a set-up; then the last one is kept (the screen logs it).
inline constexpr int kMaxSetUpDeals = 12;
// The solver's budget per deal: a few milliseconds on the largest maps.
inline constexpr std::int64_t kSetUpNodeBudget = 200000;
inline constexpr int kSetUpTraySlots = 7;

struct CheckedDeal {
    TileBoard board;
    int deals = 0;           // deals drawn, 1 when the first was kept
    bool proved = false;     // the solver won the kept deal
    std::int64_t nodes = 0;  // solver states over all deals
};

CheckedDeal dealWinnable(const TileGrid& grid, int k, int hiddenCount, const TileRandom& random,
                         int maxDeals = kMaxSetUpDeals, std::int64_t nodeBudget = kSetUpNodeBudget);

}  // namespace tile
