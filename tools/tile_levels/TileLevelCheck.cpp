#include "tools/tile_levels/TileLevelCheck.h"

#include <algorithm>
#include <ostream>
#include <random>

#include "data/TileData.h"
#include "games/tile/rules/TileMapRules.h"

namespace tile {

TileBoard tileLevelDeal(const TileGrid& grid, int scene, int level, int index) {
    std::mt19937 rng(static_cast<std::uint32_t>(0x5EED0000u + (scene * 60 + level) * 100003u +
                                                static_cast<std::uint32_t>(index)));
    const TileRandom random = [&rng]() { return static_cast<std::uint32_t>(rng()); };
    return TileBoard::deal(grid, kTileType[scene][level], kTileFile[scene][level], random);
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
    if (!report.faults.empty()) return report;
    {
        const TileBoard board(grid, std::vector<DealtTile>(report.tiles, DealtTile{1, false}));
        report.covered = report.tiles - static_cast<int>(board.activeTiles().size());
    }
    const TileDealSolver solver(7);
    for (int i = 0; i < deals; ++i) {
        const DealSolution solution = solver.solve(tileLevelDeal(grid, scene, level, i));
        ++report.deals;
        report.maxNodes = std::max(report.maxNodes, solution.nodes);
        if (solution.verdict != DealVerdict::Won) {
            report.firstFailedDeal = i;
            report.failure = solution.verdict;
            return report;
        }
        ++report.won;
    }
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
    if (r.firstFailedDeal >= 0) out << " (deal " << r.firstFailedDeal << " " << r.failure << ")";
    if (r.casualWins >= 0) out << ", casual " << r.casualWins << "/" << r.casualDeals;
    for (const std::string& fault : r.faults) out << "; " << fault;
    return out;
}

}  // namespace tile
