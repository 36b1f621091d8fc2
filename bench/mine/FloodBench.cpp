// Flood opening on the largest board the custom bounds allow (30 x 24) with one mine in a
// corner: a tap in the opposite corner opens all but the mine, numbering its three
// neighbours. The goal is well under a millisecond a tap. The board copy each tap starts
// from is measured on its own beside it.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "games/mine/rules/MineBoard.h"
#include "games/mine/rules/MineCustom.h"

namespace {

mine::MineBoard largestWithOneMine() {
    std::vector<std::string> rows(mine::kCustomMaxHeight,
                                  std::string(size_t(mine::kCustomMaxWidth), '.'));
    rows.front().front() = '*';  // the top-left corner
    return mine::MineBoard::fromRows(rows);
}

void BM_FloodLargestBoard(benchmark::State& state) {
    const mine::MineBoard fresh = largestWithOneMine();
    const std::int32_t farCorner = fresh.index(0, fresh.cols() - 1);
    std::size_t opened = 0;
    for (auto _ : state) {
        mine::MineBoard board = fresh;
        const mine::MineOutcome outcome = board.tap(farCorner);
        opened = outcome.changed.size();
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["cells_opened"] = double(opened);
}
BENCHMARK(BM_FloodLargestBoard)->Unit(benchmark::kMicrosecond);

void BM_BoardCopyOnly(benchmark::State& state) {
    const mine::MineBoard fresh = largestWithOneMine();
    for (auto _ : state) {
        mine::MineBoard board = fresh;
        benchmark::DoNotOptimize(board);
    }
}
BENCHMARK(BM_BoardCopyOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
