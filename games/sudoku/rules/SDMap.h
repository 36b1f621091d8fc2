#pragma once
// A sudoku level map as the play screen reads it: the givens ("Problem") and the solution
// ("Answer") of a 9 by 9 tiled map, turned to board order (column from the left, row from the
// bottom, so map row y is board row 8 - y).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sudoku {

inline constexpr int kSDSide = 9;
inline constexpr int kSDCells = 81;

struct SDMap {
    // [column][row], row 0 at the bottom; 0 is an empty cell.
    std::array<std::array<int, kSDSide>, kSDSide> problem{};
    std::array<std::array<int, kSDSide>, kSDSide> answer{};
};

// One tile layer as read from the file: its size and ids row by row from the top.
struct SDLayerData {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> ids;
};

// The map of two layers, or nothing with `fault` saying why: a missing layer, a layer that is
// not 9 by 9, a given outside 1..9, or an answer outside 1..9 where the problem is empty (the
// win test and the hint index tables by the digit, so such a map is never played).
std::optional<SDMap> readSDMap(const SDLayerData* problem, const SDLayerData* answer,
                               std::string& fault);

// "sd%d.tmx" with the level + 1.
std::string sdMapFileName(int level);

}  // namespace sudoku
