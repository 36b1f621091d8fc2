// The settings store at the sizes the game model uses: about 4,418 keys read at start-up and
// 1,129 written by one save. Goals: opening and reading all under 20 ms, one save under 30 ms.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStartupKeys = 4418;
constexpr int kSaveKeys = 1129;

struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "playshelf-bench-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

std::vector<std::string> keys(int count) {
    std::vector<std::string> out;
    // Shaped like the model's keys: a short name and an index.
    for (int i = 0; i < count; ++i) out.push_back("pathStepKey" + std::to_string(i));
    return out;
}

void BM_OpenAndReadAll(benchmark::State& state) {
    Folder folder;
    const std::vector<std::string> names = keys(kStartupKeys);
    {
        engine::SettingsStore store(folder.path);
        auto batch = store.batch();
        for (int i = 0; i < kStartupKeys; ++i) store.setInt(names[i], i);
    }
    for (auto _ : state) {
        engine::SettingsStore store(folder.path);
        long sum = 0;
        for (const std::string& name : names) sum += store.getInt(name, 0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_OpenAndReadAll)->Unit(benchmark::kMillisecond);

void BM_SaveInOneBatch(benchmark::State& state) {
    Folder folder;
    const std::vector<std::string> names = keys(kStartupKeys);
    engine::SettingsStore store(folder.path);
    {
        auto batch = store.batch();
        for (int i = 0; i < kStartupKeys; ++i) store.setInt(names[i], i);
    }
    int generation = 0;
    for (auto _ : state) {
        ++generation;
        auto batch = store.batch();
        for (int i = 0; i < kSaveKeys; ++i) store.setInt(names[i], generation + i);
    }
}
BENCHMARK(BM_SaveInOneBatch)->Unit(benchmark::kMillisecond);

}  // namespace
