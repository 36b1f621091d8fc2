#pragma once
// Mine sweeping constant tables.

#include <cstdint>

namespace mine {

// {rows, columns, mines} by difficulty; row 3 (custom) is never read: the custom board takes
// its size from the stored custom values.
inline constexpr std::int32_t gameLevelDetail[4][3] = {
    {9, 9, 10}, {16, 16, 40}, {16, 30, 99}, {16, 30, 99}};

// {width, height, mines} by difficulty, for the size texts of the difficulty page. Note the
// order against gameLevelDetail: width first.
inline constexpr std::int32_t mineArray[4][3] = {
    {9, 9, 10}, {16, 16, 40}, {30, 16, 99}, {30, 16, 99}};

// {row offset, column offset} of the eight neighbours; row 0 is the bottom row.
inline constexpr std::int32_t nearPos[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                               {0, 1},   {1, -1}, {1, 0},  {1, 1}};

}  // namespace mine
