#pragma once
// Constant tables of the hexagon block puzzle: the board mask, the 25 piece shapes, the weighted
// draw table, the type colours and the per-type layout shifts used by its screen.

#include <cstdint>

namespace hex {

inline constexpr int kHexGridSize = 9;      // rows and columns of the index grid
inline constexpr int kHexCellCount = 61;    // board cells on it
inline constexpr int kHexTypeCount = 25;    // piece types 0 to 24 are used
inline constexpr int kHexRandomCount = 45;  // entries of kHexRandom that are drawn

// Entry i * 9 + j is 1 where (row i, column j) is a board cell: exactly where |i - j| <= 4.
inline constexpr int32_t kHexBoard[81] = {
    1, 1, 1, 1, 1, 0, 0, 0, 0,  //
    1, 1, 1, 1, 1, 1, 0, 0, 0,  //
    1, 1, 1, 1, 1, 1, 1, 0, 0,  //
    1, 1, 1, 1, 1, 1, 1, 1, 0,  //
    1, 1, 1, 1, 1, 1, 1, 1, 1,  //
    0, 1, 1, 1, 1, 1, 1, 1, 1,  //
    0, 0, 1, 1, 1, 1, 1, 1, 1,  //
    0, 0, 0, 1, 1, 1, 1, 1, 1,  //
    0, 0, 0, 0, 1, 1, 1, 1, 1,  //
};

// [type][row offset][column offset] is 1 where the shape has a hexagon; a piece anchored at
// (i0, j0) covers (i0 + r, j0 + c). Types 25 to 49 are unused and all zero.
inline constexpr int32_t kHexType[50][4][4] = {
    {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 1}, {0, 0, 0, 1}},  // 0
    {{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 1}},  // 1
    {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 1}, {0, 0, 1, 1}},  // 2
    {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}},  // 3
    {{0, 0, 0, 0}, {0, 0, 1, 1}, {0, 0, 1, 0}, {0, 0, 0, 1}},  // 4
    {{0, 0, 0, 0}, {0, 1, 1, 0}, {0, 0, 0, 1}, {0, 0, 0, 1}},  // 5
    {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},  // 6
    {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}},  // 7
    {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}},  // 8
    {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 1, 0}, {0, 1, 0, 1}},  // 9
    {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 1}},  // 10
    {{0, 0, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},  // 11
    {{0, 0, 0, 0}, {0, 0, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}},  // 12
    {{0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 1}},  // 13
    {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 1, 1}, {0, 0, 0, 1}},  // 14
    {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 1, 1}, {0, 0, 1, 0}},  // 15
    {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 1, 1}},  // 16
    {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 1, 1}},  // 17
    {{0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 1}},  // 18
    {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 1}},  // 19
    {{0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 1}, {0, 0, 1, 0}},  // 20
    {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 0, 1}},  // 21
    {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 1}},  // 22
    {{0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {0, 0, 1, 1}},  // 23
    {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}},  // 24
};

// The draw picks one of the first 45 entries; each type's weight is its number of entries.
// Declared with 50 entries: the last five are 0 and never drawn.
inline constexpr int32_t kHexRandom[50] = {
    24, 0,  1,  2,  3,  4,  5, 24, 6, 7, 8,  9,  10, 24, 11, 12, 13, 14, 15, 16, 24, 17, 18,
    19, 20, 21, 22, 23, 24, 0, 1,  2, 3, 24, 11, 12, 13, 24, 17, 18, 19, 20, 6,  7,  13,
};

struct HexRgb {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    constexpr bool operator==(const HexRgb&) const = default;
};

inline constexpr HexRgb kHexPink{241, 130, 171};
inline constexpr HexRgb kHexBlue{128, 132, 240};
inline constexpr HexRgb kHexYellow{250, 225, 140};
inline constexpr HexRgb kHexGreen{108, 214, 143};
inline constexpr HexRgb kHexOrange{232, 153, 105};
inline constexpr HexRgb kHexLime{196, 230, 122};
inline constexpr HexRgb kHexWhite{255, 255, 255};  // any value that is not a piece type

// Colour of each piece type.
inline constexpr HexRgb kHexColor[kHexTypeCount] = {
    kHexPink,   kHexPink,   kHexBlue,   kHexBlue,   kHexYellow, kHexYellow, kHexGreen,
    kHexGreen,  kHexGreen,  kHexYellow, kHexYellow, kHexPink,   kHexPink,   kHexBlue,
    kHexPink,   kHexPink,   kHexOrange, kHexOrange, kHexOrange, kHexOrange, kHexOrange,
    kHexOrange, kHexYellow, kHexYellow, kHexLime,
};

// Horizontal shift, in hexagon spacings, that centres each shape in its waiting piece.
inline constexpr float kHexTroughShift[kHexTypeCount] = {
    -0.25f, -0.75f, -0.25f, 0.25f, -0.75f, -0.25f, 0.25f, -1.25f, 0.5f,  0.5f,  0.0f,   0.0f, -1.0f,
    -0.5f,  0.0f,   0.0f,   0.5f,  0.5f,   0.0f,   0.0f,  -0.25f, 0.25f, 0.25f, -0.25f, 0.0f,
};

// Shift k of the dragged copy by trough slot and type: its first column sits at
// (W + k * hexagon width) / 2, so that the copy first shows above the slot it was picked from.
inline constexpr float kHexDragShift[3][kHexTypeCount] = {
    {-6, -6, -6, -6, -6, -6, -6, -8, -4, -6, -6, -6, -6,
     -6, -6, -6, -6, -6, -6, -6, -6, -6, -6, -6, -6},
    {-2, -2, -2, -2, -2, -2, -2, -3, -0.5f, -2, -2, -2, -2,
     -2, -2, -2, -2, -2, -2, -2, -2, -2,    -2, -2, -2},
    {2, 2, 2, 2, 2, 2, 3.5f, 1.5f, 2.5f, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3},
};

// The high-score row: the grouped number sits `label` units right of the reference label's
// centre and the icon `icon` units from it, by the number's size. From 100 000 000 on both
// keep their places.
struct HexHighRowStep {
    int32_t below;  // applies to numbers from the previous step's bound up to below - 1
    float label;
    float icon;
};

inline constexpr HexHighRowStep kHexHighRow[] = {
    {10, 24, -24},     {100, 28, -30},     {1000, 32, -38},     {10000, 32, -58},
    {100000, 36, -66}, {1000000, 36, -76}, {10000000, 36, -98}, {100000000, 36, -108},
};

}  // namespace hex
