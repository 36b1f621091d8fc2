#pragma once
// The path-joining size tables: columns (`kWidth`) and rows (`kHeight`) of each level, indexed
// by scene * 30 + level. Entries 1350 to 1399 are zero and never read.

#include <array>
#include <cstdint>

namespace path {

inline constexpr int kPathScenes = 45;
inline constexpr int kPathSceneLevels = 30;
inline constexpr int kPathLevels = kPathScenes * kPathSceneLevels;
inline constexpr int kPathTableSize = 1400;

constexpr int pathColumnsOf(int scene) {
    if (scene < 5) return 5 + scene;
    if (scene < 10) return scene;
    if (scene < 35) return 6 + (scene - 10) / 5;
    if (scene < 40) return scene - 30;
    return scene - 32;
}

constexpr int pathRowsOf(int scene, int level) {
    const int columns = pathColumnsOf(scene);
    if (scene < 35) return columns;
    if (scene < 40) return columns + 1 + level / 5;
    return columns + 2;
}

namespace detail {
constexpr std::array<int32_t, kPathTableSize> pathTable(bool columns) {
    std::array<int32_t, kPathTableSize> table{};
    for (int i = 0; i < kPathLevels; ++i)
        table[static_cast<size_t>(i)] =
            columns ? pathColumnsOf(i / kPathSceneLevels)
                    : pathRowsOf(i / kPathSceneLevels, i % kPathSceneLevels);
    return table;
}
}  // namespace detail

inline constexpr std::array<int32_t, kPathTableSize> kWidth = detail::pathTable(true);
inline constexpr std::array<int32_t, kPathTableSize> kHeight = detail::pathTable(false);

}  // namespace path
