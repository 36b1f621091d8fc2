/*
 * Judges a level map by the map rules first and then by dealing on it many times. Every deal draws
 * from a generator seeded only by scene, level and index, so a failed index can be dealt again
 * exactly. Map faults end the check before any deal, and the first set-up without a proved deal
 * ends it as well. Casual play comes last, measures difficulty and has no part in acceptance.
 */
#include "tools/tile_levels/TileLevelCheck.h"

#include <algorithm>
#include <ostream>
#include <random>

#include "data/TileData.h"
#include "games/tile/rules/TileMapRules.h"

namespace tile {

namespace {

// Levels sit 100003 seeds apart, so indexes 0 to 100002 never share a seed with another level.
// Scene 1, level 2, index 3 adds 62 * 100003 + 3 = 6200189 to the base.
std::mt19937 dealStream(int scene, int level, int index) {
    return std::mt19937(static_cast<std::uint32_t>(0x5EED0000u + (scene * 60 + level) * 100003u +
                                                   static_cast<std::uint32_t>(index)));
}

}  // namespace

TileBoard tileLevelDeal(const TileGrid& grid, int scene, int level, int index) {
    std::mt19937 rng = dealStream(scene, level, index);
    // The lambda refers to the local generator, so it must not be kept after this function
    // returns.
    const TileRandom random = [&rng]() { return static_cast<std::uint32_t>(rng()); };
    return TileBoard::deal(grid, kTileType[scene][level], kTileFile[scene][level], random);
}

CheckedDeal tileLevelSetUp(const TileGrid& grid, int scene, int level, int index) {
    std::mt19937 rng = dealStream(scene, level, index);
    const TileRandom random = [&rng]() { return static_cast<std::uint32_t>(rng()); };
    return dealWinnable(grid, kTileType[scene][level], kTileFile[scene][level], random);
}

TileLevelReport checkTileLevel(const TileGrid& grid, int scene, int level, int deals,
                               int casualDeals) {
    TileLevelReport report;
    report.tiles = grid.tileCount();
    report.layers = grid.layers();
    report.faults = tileMapFaults(grid, kTileType[scene][level]);
    for (std::string& fault : tileLayoutFaults(grid, isTileStackedLevel(scene, level))) {
        report.faults.push_back(std::move(fault));
    }
    // Both rule checks have run by now, so the report lists their faults together. Returning here
    // leaves `deals` at 0.
    if (!report.faults.empty()) return report;
    {
        // What covers a tile is its place on the map, so identical tiles are enough to count the
        // covered ones.
        const TileBoard board(grid, std::vector<DealtTile>(report.tiles, DealtTile{1, false}));
        report.covered = report.tiles - static_cast<int>(board.activeTiles().size());
    }
    // Each deal goes through the set-up path: a deal is accepted when the set-up keeps a deal
    // the solver proved, however many deals it drew, and its bound of deals is never used up.
    for (int i = 0; i < deals; ++i) {
        const CheckedDeal setUp = tileLevelSetUp(grid, scene, level, i);
        ++report.deals;
        // Taken before the test for a proved deal, so the cost of a failed set-up is counted too.
        report.maxNodes = std::max(report.maxNodes, setUp.nodes);
        report.maxSetUpDeals = std::max(report.maxSetUpDeals, setUp.deals);
        if (setUp.deals > 1) ++report.redealt;
        // `deals` is already raised and `won` is not: a failure at index 4 reports 4 of 5 won,
        // which accepted() refuses.
        if (!setUp.proved) {
            report.firstFailedDeal = i;
            report.failure = DealVerdict::Unknown;
            return report;
        }
        ++report.won;
    }
    // Plays the plain deal of each index, even where the set-up dealt again and kept another one.
    if (casualDeals > 0) {
        report.casualDeals = casualDeals;
        report.casualWins = 0;
        for (int i = 0; i < casualDeals; ++i) {
            report.casualWins +=
                playCasually(tileLevelDeal(grid, scene, level, i), 7, static_cast<std::uint32_t>(i))
                    ? 1
                    : 0;
        }
    }
    return report;
}

std::ostream& operator<<(std::ostream& out, const TileLevelReport& r) {
    out << r.tiles << " tiles, " << r.layers << " layers, " << r.covered << " covered, " << r.won
        << "/" << r.deals << " deals won";
    if (r.redealt > 0)
        out << " (" << r.redealt << " dealt again, at most " << r.maxSetUpDeals << " deals)";
    if (r.firstFailedDeal >= 0) {
        out << " (deal " << r.firstFailedDeal << ": no winnable deal within " << kMaxSetUpDeals
            << ")";
    }
    // -1 means not measured, so a measured result of 0 wins is still printed.
    if (r.casualWins >= 0) out << ", casual " << r.casualWins << "/" << r.casualDeals;
    for (const std::string& fault : r.faults) out << "; " << fault;
    return out;
}

}  // namespace tile
