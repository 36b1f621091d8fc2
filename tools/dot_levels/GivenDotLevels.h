#pragma once
// The level rows set by hand: their numbers and, where given, their layouts (printed top row
// first: `.` random dot, 1 .. 5 that colour, x blank, A anchor, F fire, K block; ice rows mark
// a cell under ice with i).

#include <array>

namespace dot_levels {

struct GivenLevel {
    int level;
    int rows, cols, moves, type, typeCount, sink;
    std::array<int, 5> need;
    const char* layout;  // nullptr: made by the generator
    const char* ice;     // nullptr: no ice
};

inline constexpr GivenLevel kGivenLevels[] = {
    {0,
     4,
     4,
     20,
     123000,
     3,
     0,
     {1015, 2015, 3015, 0, 0},
     "2 2 2 2 / 1 3 1 3 / 1 3 1 3 / 1 3 1 3",
     nullptr},
    {1, 5, 5, 30, 123400, 4, 0, {4015, 3015, 2015, 1015, 0}, nullptr, nullptr},
    {10,
     5,
     5,
     20,
     123600,
     4,
     1,
     {6004, 0, 0, 0, 0},
     "3 2 1 2 3 / 3 2 1 2 3 / 3 1 A 1 3 / 3 2 1 2 3 / 3 2 1 2 3",
     nullptr},
    {13,
     5,
     4,
     35,
     123600,
     4,
     2,
     {6010, 1040, 2040, 3040, 0},
     "A x x A / . . . . / . . . . / . . . . / . . . .",
     nullptr},
    // Level 18 comes with its numbers only; its layout is ours: random dots with its first two
    // anchors one row above the bottom, the next ones coming in at the top as those leave.
    {18,
     8,
     7,
     30,
     123456,
     6,
     2,
     {6006, 0, 0, 0, 0},
     ". . . . . . . / . . . . . . . / . . . . . . . / . . . . . . . / . . . . . . . / "
     ". . . . . . . / . A . . . A . / . . . . . . .",
     nullptr},
    {50,
     4,
     4,
     25,
     123400,
     4,
     0,
     {7004, 0, 0, 0, 0},
     ". . . . / . . . . / . . . . / . . . .",
     "- - - - / - i i - / - i i - / - - - -"},
    // Level 65 comes with its numbers only; its layout is ours: random dots, the 38 cells of
    // its ice target low on the board (the five bottom rows and the middle of the sixth),
    // where every clearing reaches them and the rows above keep coming down.
    {65,
     8,
     7,
     45,
     123456,
     6,
     3,
     {6010, 7038, 0, 0, 0},
     ". . . . . . . / . . . . . . . / . . . . . . . / . . . . . . . / . . . . . . . / "
     ". . . . . . . / . . . . . . . / . . . . . . .",
     "- - - - - - - / - - - - - - - / - - i i i - - / i i i i i i i / i i i i i i i / "
     "i i i i i i i / i i i i i i i / i i i i i i i"},
    {75,
     7,
     3,
     25,
     123000,
     3,
     0,
     {1015, 2015, 3015, 0, 0},
     ". . . / . . . / . . . / . 1 1 / x F x / F F F / F F F",
     nullptr},
    {100,
     5,
     7,
     15,
     140000,
     2,
     0,
     {1050, 4050, 0, 0, 0},
     "K K K 1 K K K / K K K 4 K K K / K K K 4 K K K / K K K 4 K K K / K K K K K K K",
     nullptr},
    {124,
     8,
     7,
     45,
     123400,
     4,
     0,
     {7020, 0, 0, 0, 0},
     "3 3 3 . . 1 1 / 3 3 3 x . 1 1 / . . . x . . . / K K K K K K K / K K K x K K K / "
     "F K x F x K F / F x x F x x F / F F F F F F F",
     "i i i i i i i / - - - - - - - / - - - - - - - / - - - - - - - / - - - - - - - / "
     "i - - i - - i / i - - i - - i / i i i i i i i"},
};

}  // namespace dot_levels
