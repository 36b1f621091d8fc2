#pragma once
// The sudoku level table: the difficulty (1 easiest .. 4 hardest) of each of the 200 levels,
// indexed by the 0-based level; the entries past the last level are 0.

#include <cstdint>

inline constexpr int kSDLevels = 200;

// clang-format off
inline constexpr int32_t kSDLevelType[720] = {
    1, 1, 1, 1, 2, 1, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1,
    2, 1, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 2, 1, 2, 2, 1, 2, 2, 1,
    2, 2, 3, 1, 2, 2, 2, 2, 2, 1, 3, 2, 1, 3, 2, 1, 2, 2, 1, 3,
    2, 2, 2, 3, 2, 2, 2, 1, 3, 2, 3, 2, 2, 2, 2, 3, 3, 2, 2, 1,
    2, 3, 2, 2, 3, 3, 2, 2, 2, 3, 2, 4, 2, 2, 2, 3, 1, 3, 3, 3,
    2, 3, 2, 3, 2, 3, 4, 2, 2, 3, 3, 3, 3, 2, 3, 4, 2, 3, 4, 3,
    2, 2, 3, 2, 2, 4, 2, 2, 4, 3, 3, 2, 3, 2, 3, 4, 2, 3, 4, 3,
    2, 2, 3, 2, 3, 4, 2, 3, 4, 2, 3, 2, 3, 2, 3, 4, 2, 3, 4, 3,
    3, 2, 3, 2, 3, 4, 2, 3, 4, 3, 3, 2, 3, 2, 3, 4, 2, 3, 4, 3,
    3, 2, 3, 2, 3, 4, 2, 3, 4, 3, 3, 2, 3, 2, 3, 4, 2, 3, 4, 3,
};
// clang-format on
