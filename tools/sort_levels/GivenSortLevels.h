#pragma once
// The fixed part of the ball sort levels: the box count of every level and the levels whose
// balls are set by hand. The generator keeps both exactly and deals the other levels.

#include <array>
#include <vector>

namespace sort_levels {

inline constexpr int kLevelCount = 260;  // the levels whose box counts are given

// The tables hold 500 levels; the ones after the given levels are dealt too, so a player who
// wins every given level goes on to full boards. Their box counts repeat this run, which mixes
// the three largest boards the screen lays out.
inline constexpr int kTableLevelCount = 500;
inline constexpr std::array<int, 8> kLaterBoxNumbers = {14, 11, 15, 11, 14, 12, 14, 15};

inline constexpr int boxNumberOf(int level);

// Boxes of each level, twenty levels a line.
inline constexpr std::array<int, kLevelCount> kGivenBoxNumber = {
    2,  3,  5,  7,  7,  8,  7,  9,  7,  7,  9,  9,  10, 7,  7,  9,  9,  10, 9,  7,  9,  9,  9,  12,
    12, 9,  11, 11, 9,  11, 11, 9,  11, 9,  11, 11, 9,  11, 12, 9,  11, 12, 9,  11, 11, 9,  11, 11,
    9,  11, 11, 9,  12, 9,  11, 11, 9,  11, 11, 9,  11, 11, 9,  11, 12, 9,  11, 11, 9,  11, 11, 9,
    11, 9,  12, 11, 9,  12, 11, 9,  11, 11, 9,  11, 11, 12, 11, 9,  11, 15, 11, 15, 15, 11, 15, 11,
    14, 15, 11, 15, 11, 15, 11, 14, 11, 15, 11, 14, 11, 14, 11, 11, 14, 11, 15, 11, 14, 11, 14, 11,
    14, 11, 14, 11, 14, 11, 15, 11, 14, 11, 15, 14, 11, 14, 11, 14, 11, 14, 11, 14, 11, 15, 11, 15,
    11, 15, 11, 14, 11, 14, 11, 11, 14, 11, 14, 11, 14, 11, 14, 11, 14, 11, 11, 14, 11, 14, 11, 14,
    11, 14, 14, 11, 14, 11, 14, 11, 14, 11, 14, 11, 14, 11, 14, 11, 14, 11, 14, 11, 14, 11, 11, 14,
    11, 14, 11, 14, 11, 11, 14, 11, 11, 11, 11, 11, 11, 11, 14, 14, 14, 14, 11, 14, 11, 14, 11, 14,
    11, 14, 11, 14, 14, 11, 11, 14, 11, 14, 14, 14, 14, 14, 14, 14, 14, 11, 11, 14, 14, 14, 14, 11,
    14, 11, 11, 14, 11, 14, 11, 14, 11, 14, 14, 11, 14, 11, 14, 11, 14, 11, 14, 11,
};

inline constexpr int boxNumberOf(int level) {
    return level < kLevelCount ? kGivenBoxNumber[level]
                               : kLaterBoxNumbers[(level - kLevelCount) % kLaterBoxNumbers.size()];
}

struct FixedLevel {
    int level;
    std::vector<std::vector<int>> boxes;  // bottom first; only the filled boxes
};

inline const std::vector<FixedLevel>& fixedLevels() {
    static const std::vector<FixedLevel> levels = {
        {0, {{1, 1}, {1, 1}}},
        {1, {{2, 2, 1}, {1, 1, 1}, {2, 2}}},
        {2, {{3, 2, 2, 1}, {3, 2, 3, 3}, {2, 1, 1, 1}}},
        {3, {{4, 5, 5, 2}, {1, 1, 4, 4}, {1, 3, 1, 5}, {2, 2, 2, 3}, {5, 4, 3, 3}}},
        {23,
         {{7, 1, 4, 6},
          {3, 6, 2, 7},
          {7, 9, 1, 10},
          {4, 10, 10, 3},
          {9, 5, 5, 4},
          {7, 10, 2, 1},
          {1, 5, 6, 3},
          {9, 2, 5, 2},
          {4, 3, 9, 6}}},
        {89,
         {{5, 1, 11, 8},
          {6, 4, 2, 2},
          {6, 10, 3, 3},
          {5, 13, 9, 1},
          {11, 8, 7, 4},
          {9, 10, 4, 1},
          {11, 5, 4, 6},
          {7, 13, 5, 11},
          {10, 2, 1, 8},
          {9, 3, 10, 2},
          {9, 13, 7, 6},
          {13, 3, 7, 8}}},
        {259,
         {{2, 10, 9, 8},
          {7, 7, 5, 8},
          {2, 9, 11, 10},
          {8, 2, 7, 10},
          {9, 11, 11, 5},
          {11, 7, 2, 8},
          {4, 4, 9, 4},
          {5, 10, 5, 3},
          {3, 4, 3, 3}}},
    };
    return levels;
}

}  // namespace sort_levels
