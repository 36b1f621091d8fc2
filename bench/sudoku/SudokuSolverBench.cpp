// The sudoku level maps' solvers: the uniqueness proof (the exact solver counting to two) of
// all 200 maps the build wrote, the logical rating of all 200, and reading them back. The goal:
// the uniqueness proof of all 200 maps well under a second.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "data/SudokuLevels.h"
#include "games/sudoku/rules/SDMap.h"
#include "tools/sudoku_levels/SDLevelMaps.h"
#include "tools/sudoku_levels/SDSolver.h"

namespace {

using namespace sudoku;

std::string mapPath(int level) {
    return std::string(PLAYSHELF_RESOURCE_ROOT) + "/sdMaps/" + sdMapFileName(level);
}

// The 200 puzzles as the build wrote them (the plan's, should a file be missing).
const std::vector<SDPuzzle>& puzzles() {
    static const std::vector<SDPuzzle> all = [] {
        std::vector<SDPuzzle> read;
        for (int level = 0; level < kSDLevels; ++level) {
            std::string fault;
            const auto map = tmx::loadTmx(mapPath(level), fault);
            const auto puzzle = map ? sdPuzzleFromTmx(*map, fault) : std::nullopt;
            read.push_back(puzzle ? *puzzle : *plannedSDPuzzle(level));
        }
        return read;
    }();
    return all;
}

void BM_UniquenessOfAllMaps(benchmark::State& state) {
    const std::vector<SDPuzzle>& all = puzzles();
    for (auto _ : state) {
        int unique = 0;
        for (const SDPuzzle& puzzle : all) unique += countSDSolutions(puzzle.problem, 2) == 1;
        benchmark::DoNotOptimize(unique);
    }
    state.counters["maps"] = double(all.size());
}
BENCHMARK(BM_UniquenessOfAllMaps)->Unit(benchmark::kMillisecond);

// The hardest maps alone, where the search branches most.
void BM_UniquenessOfDifficulty4(benchmark::State& state) {
    std::vector<SDGrid> hard;
    for (int level = 0; level < kSDLevels; ++level)
        if (kSDLevelType[level] == 4) hard.push_back(puzzles()[size_t(level)].problem);
    for (auto _ : state) {
        int unique = 0;
        for (const SDGrid& grid : hard) unique += countSDSolutions(grid, 2) == 1;
        benchmark::DoNotOptimize(unique);
    }
    state.counters["maps"] = double(hard.size());
}
BENCHMARK(BM_UniquenessOfDifficulty4)->Unit(benchmark::kMicrosecond);

void BM_RatingOfAllMaps(benchmark::State& state) {
    const std::vector<SDPuzzle>& all = puzzles();
    for (auto _ : state) {
        int sum = 0;
        for (const SDPuzzle& puzzle : all) sum += rateSDPuzzle(puzzle.problem);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RatingOfAllMaps)->Unit(benchmark::kMillisecond);

void BM_ReadAllMaps(benchmark::State& state) {
    for (auto _ : state) {
        int read = 0;
        for (int level = 0; level < kSDLevels; ++level) {
            std::string fault;
            read += tmx::loadTmx(mapPath(level), fault).has_value();
        }
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_ReadAllMaps)->Unit(benchmark::kMillisecond);

}  // namespace
