/*
 * Draws and solves deals in a loop until one is proved winnable or the allowance is used up.
 */
#include "games/tile/rules/TileDealer.h"

#include <algorithm>

namespace tile {

CheckedDeal dealWinnable(const TileGrid& grid, int k, int hiddenCount, const TileRandom& random,
                         int maxDeals, std::int64_t nodeBudget) {
    const TileDealSolver solver(kSetUpTraySlots, nodeBudget);
    CheckedDeal result;
    // A maxDeals of zero or less still gives one deal, so a board is drawn on each call.
    for (int deal = 0; deal < std::max(1, maxDeals); ++deal) {
        result.board = TileBoard::deal(grid, k, hiddenCount, random);
        ++result.deals;
        const DealSolution solution = solver.solve(result.board);
        result.nodes += solution.nodes;
        if (solution.verdict == DealVerdict::Won) {
            result.proved = true;
            break;
        }
    }
    return result;
}

}  // namespace tile
