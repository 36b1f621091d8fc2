// The path search a tap on an empty cell runs: on an empty board from corner to corner, and
// on a crowded board whose only way winds through every row (the longest search the board
// allows). The goal is well under a millisecond a tap, since it runs inside one frame.

#include <benchmark/benchmark.h>

#include "games/lines/rules/VelmoPath.h"

namespace {

using lines::VelmoCell;
using lines::VelmoGrid;

// Walls across every other row, open at alternate ends: a single winding corridor.
VelmoGrid winding() {
    VelmoGrid grid;
    for (int y = 1; y < 9; y += 2) {
        const int gap = (y / 2) % 2 == 0 ? 8 : 0;
        for (int x = 0; x < 9; ++x)
            if (x != gap) grid.set({x, y}, 1 + y % 7);
    }
    return grid;
}

void BM_PathAcrossAnEmptyBoard(benchmark::State& state) {
    const VelmoGrid grid;
    for (auto _ : state) {
        auto path = lines::searchPath(grid, {0, 0}, {8, 8});
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_PathAcrossAnEmptyBoard);

void BM_PathThroughAWindingCorridor(benchmark::State& state) {
    VelmoGrid grid = winding();
    grid.set({0, 0}, 2);
    std::size_t nodes = 0;
    for (auto _ : state) {
        auto path = lines::searchPath(grid, {0, 0}, {0, 8});
        nodes = path ? path->size() : 0;
        benchmark::DoNotOptimize(path);
    }
    state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_PathThroughAWindingCorridor);

void BM_NoPathFromAWalledBall(benchmark::State& state) {
    VelmoGrid grid = winding();
    grid.set({4, 4}, 3);
    for (int x = 0; x < 9; ++x) grid.set({x, 3}, 4);  // row 3 closed: the top is cut off
    for (auto _ : state) {
        auto path = lines::searchPath(grid, {4, 4}, {0, 0});
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_NoPathFromAWalledBall);

}  // namespace
