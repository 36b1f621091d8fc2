// The block puzzle's hot paths: the fit test after every drop (three pieces against a crowded
// board, where a failing search scans every placement) and a drop with its line tests.

#include <benchmark/benchmark.h>

#include "games/block/rules/BKGrid.h"

namespace {

// Lone holes: (column + row) % 3 == 0 empty, the rest full; only single cells fit.
block::BKGrid loneHoles() {
    block::BKGrid grid;
    for (int column = 0; column < 9; ++column)
        for (int row = 0; row < 9; ++row)
            if ((column + row) % 3 != 0) grid.setBlock(column, row);
    return grid;
}

void BM_FitTestOfATroughThatFitsNowhere(benchmark::State& state) {
    const block::BKGrid grid = loneHoles();
    for (auto _ : state) {
        bool any = false;
        for (int type : {10, 11, 14}) any = any || grid.fits(type);
        benchmark::DoNotOptimize(any);
    }
}
BENCHMARK(BM_FitTestOfATroughThatFitsNowhere);

void BM_FitTestOnAnEmptyBoard(benchmark::State& state) {
    const block::BKGrid grid;
    for (auto _ : state) {
        bool all = true;
        for (int type = 0; type < 43; ++type) all = all && grid.fits(type);
        benchmark::DoNotOptimize(all);
    }
}
BENCHMARK(BM_FitTestOnAnEmptyBoard);

// A cross of five cells completing row 4, column 4 and the centre box at once.
void BM_DropClearingThreeLines(benchmark::State& state) {
    block::BKGrid full;
    for (int k = 0; k < 9; ++k) {
        full.setBlock(k, 4);
        full.setBlock(4, k);
    }
    for (int c = 3; c <= 5; ++c)
        for (int r = 3; r <= 5; ++r) full.setBlock(c, r);
    for (int c : {3, 4, 5}) full.clearCell(c, 4);
    full.clearCell(4, 3);
    full.clearCell(4, 5);
    for (auto _ : state) {
        block::BKGrid grid = full;
        // Type 21: the plus, its centre at mask (2, 2).
        benchmark::DoNotOptimize(grid.drop(21, 2, 6));
    }
}
BENCHMARK(BM_DropClearingThreeLines);

}  // namespace
