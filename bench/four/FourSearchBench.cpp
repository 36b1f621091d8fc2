// The computer's move at the hard difficulty (a depth-5 alpha-beta search), on a fixed set of
// positions: the opening after one disc, middle games from the rules' tests, and middle games
// reached by seeded random play. Each position is its own benchmark, so the slowest stands
// out; the goal is well under 100 ms a move, so a move never stalls the frame noticeably.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "games/four/rules/FourComputer.h"
#include "games/four/rules/FourMatch.h"

namespace four {
namespace {

std::vector<FourGrid> positions() {
    const std::vector<std::vector<std::string>> pictures = {
        {"0000000", "0000000", "0000000", "0000000", "0000000", "0001000"},
        {"0000000", "0100000", "0200000", "0100000", "0200000", "1221112"},
        {"0000000", "0000000", "0200000", "0200000", "0100110", "1222110"},
        {"0000000", "0000000", "0000000", "0010000", "0110020", "1120022"},
        {"0000000", "0000000", "0000002", "0001001", "0121102", "1122212"},
        {"0010000", "0020000", "0010000", "0010020", "1212212", "1121122"},
        {"0000000", "0000001", "0000002", "1001002", "1122001", "2122001"},
    };
    std::vector<FourGrid> grids;
    for (const auto& rows : pictures) grids.push_back(*FourGrid::fromRows(rows));
    // Middle games of 5 to 13 discs by seeded random play, the computer to move.
    uint32_t seed = 2026;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 16) % kColumns);
    };
    while (grids.size() < 27) {
        FourMatch match(true, 1);
        const int discs = 5 + 2 * static_cast<int>(grids.size() % 5);
        while (!match.isOver() && match.grid().discCount() < discs) match.drop(next());
        if (!match.isOver() && match.currentPlayer() == 2) grids.push_back(match.grid());
    }
    return grids;
}

const std::vector<FourGrid>& fixedSet() {
    static const std::vector<FourGrid> set = positions();
    return set;
}

void BM_HardMove(benchmark::State& state) {
    const FourGrid& grid = fixedSet().at(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(chooseColumn(grid, 3));
    state.SetLabel(std::to_string(grid.discCount()) + " discs");
}
BENCHMARK(BM_HardMove)->DenseRange(0, 26)->Unit(benchmark::kMillisecond);

// The easy and medium moves on the opening, for scale.
void BM_MoveByLevel(benchmark::State& state) {
    const FourGrid& grid = fixedSet().front();
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(chooseColumn(grid, level));
}
BENCHMARK(BM_MoveByLevel)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace four
