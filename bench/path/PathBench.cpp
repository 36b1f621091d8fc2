// The path-joining puzzle: the exact solver over all 1,350 maps the build wrote, and one drag
// step (a move that extends, and one that retracts) on the largest board, 12 by 14. The goal
// for a drag step: well under a millisecond.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/PathLevels.h"
#include "games/path/rules/PathDraw.h"
#include "games/path/rules/PathGeometry.h"
#include "tools/path_levels/PathLevelMaps.h"
#include "tools/path_levels/PathSolver.h"

namespace {

using namespace path;

// The maps as the build wrote them (the plan's, should a file be missing).
const std::vector<PathMap>& maps() {
    static const std::vector<PathMap> all = [] {
        std::vector<PathMap> read;
        for (int i = 0; i < kPathLevels; ++i) {
            const int scene = i / kPathSceneLevels, level = i % kPathSceneLevels;
            std::string fault;
            const auto tiled = tmx::loadTmx(
                std::string(PLAYSHELF_RESOURCE_ROOT) + "/pathMaps/" + pathMapFileName(scene, level),
                fault);
            const auto map = tiled ? pathMapFromTmx(*tiled, scene, level, fault) : std::nullopt;
            read.push_back(map ? *map : plannedPathPuzzle(scene, level)->map);
        }
        return read;
    }();
    return all;
}

void BM_SolveAllMaps(benchmark::State& state) {
    const std::vector<PathMap>& all = maps();
    for (auto _ : state) {
        int solved = 0;
        for (const PathMap& map : all)
            solved += solvePathMap(map, nullptr, kPathSolverBudget) == PathSolveResult::Solved;
        benchmark::DoNotOptimize(solved);
        if (solved != kPathLevels) state.SkipWithError("a map was not solved");
    }
}
BENCHMARK(BM_SolveAllMaps)->Unit(benchmark::kMillisecond);

void BM_SolveLargestScene(benchmark::State& state) {
    const std::vector<PathMap>& all = maps();
    for (auto _ : state)
        for (int i = 44 * kPathSceneLevels; i < kPathLevels; ++i)
            benchmark::DoNotOptimize(solvePathMap(all[size_t(i)], nullptr, kPathSolverBudget));
}
BENCHMARK(BM_SolveLargestScene)->Unit(benchmark::kMillisecond);

// A 12 x 14 board whose only pair sits in two corners; the drag snakes along the top rows,
// so each step scans the whole board for the cell under the finger.
struct BigBoard {
    BigBoard() {
        map.columns = 12;
        map.rows = 14;
        map.ids.assign(size_t(12 * 14), 1);
        map.ids[0] = 2;
        map.ids[size_t(12 * 14 - 1)] = 2;
    }
    PathPoint at(const PathGeometry& g, int x, int y) const {
        return {float(g.centreX(x)), float(g.centreY(y))};
    }
    PathMap map;
};

void BM_DragStepOnTheLargestBoard(benchmark::State& state) {
    BigBoard board;
    const PathGeometry g = pathGeometry(12, 14, 1000, 2000);
    PathDraw draw(board.map, g);
    // A long path first: 60 links along the top five rows.
    draw.begin(board.at(g, 0, 0));
    for (int y = 0; y < 5; ++y)
        for (int k = (y == 0); k < 12; ++k) draw.move(board.at(g, y % 2 == 0 ? k : 11 - k, y));
    const PathPoint out = board.at(g, 11, 5), back = board.at(g, 11, 4);
    for (auto _ : state) {
        draw.move(out);   // extend
        draw.move(back);  // retract
    }
    benchmark::DoNotOptimize(draw.headIndex());
    state.SetItemsProcessed(int64_t(state.iterations()) * 2);
}
BENCHMARK(BM_DragStepOnTheLargestBoard);

}  // namespace
