// The tile game's set-up check: the deal solver proving a fresh deal winnable (dealing again
// when it cannot) before the first tile shows. Measured on the map whose set-ups cost the
// solver the most, over a thousand set-ups: the median and the worst.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "tools/tile_levels/TileLevelCheck.h"
#include "tools/tile_levels/TileMapFile.h"
#include "tools/tmx/TmxMap.h"

namespace {

using namespace tile;

struct Level {
    TileGrid grid;
    int scene = 0;
    int level = 0;
};

// The built map with the most solver states over its first 50 set-ups.
Level hardestMap() {
    Level hardest;
    std::int64_t most = -1;
    for (int scene = 0; scene < 5; ++scene) {
        for (int level = 0; level < 60; ++level) {
            std::string fault;
            const auto map = tmx::loadTmx(
                std::string(PLAYSHELF_RESOURCE_ROOT) + "/tileMaps/" + tileMapFileName(scene, level),
                fault);
            if (!map) continue;
            const auto grid = tileGridFromTmx(*map, fault);
            if (!grid) continue;
            std::int64_t nodes = 0;
            for (int i = 0; i < 50; ++i) nodes += tileLevelSetUp(*grid, scene, level, i).nodes;
            if (nodes > most) {
                most = nodes;
                hardest = {*grid, scene, level};
            }
        }
    }
    return hardest;
}

void BM_TileSetUpCheckOnTheHardestMap(benchmark::State& state) {
    static const Level level = hardestMap();
    std::vector<double> micros;
    int index = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const CheckedDeal deal = tileLevelSetUp(level.grid, level.scene, level.level, index++);
        benchmark::DoNotOptimize(deal.proved);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["worst_us"] = micros.back();
    state.SetLabel("tile" + std::to_string(level.scene + 1) + "_" +
                   std::to_string(level.level + 1) + ".tmx");
}
BENCHMARK(BM_TileSetUpCheckOnTheHardestMap)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
