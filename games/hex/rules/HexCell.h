#pragma once
// Cells of the hexagonal board on its 9 by 9 index grid, and the three line directions.

#include <compare>
#include <ostream>
#include <vector>

#include "data/HexTables.h"

namespace hex {

// A position on the index grid: row 0 is the top row, each row shifted half a cell left of the
// one above it.
struct HexCell {
    int row = 0;
    int column = 0;

    constexpr auto operator<=>(const HexCell&) const = default;
};

std::ostream& operator<<(std::ostream& out, HexCell cell);

constexpr bool isOnGrid(HexCell cell) {
    return cell.row >= 0 && cell.row < kHexGridSize && cell.column >= 0 &&
           cell.column < kHexGridSize;
}

constexpr bool isBoardCell(HexCell cell) {
    return isOnGrid(cell) && kHexBoard[cell.row * kHexGridSize + cell.column] == 1;
}

// The 61 board cells in row-major order, the order in which the screen lays them out and
// matches dragged hexagons against them.
const std::vector<HexCell>& allBoardCells();

// The order in which the lines through a placed cell are examined.
enum class HexAxis { Column, Diagonal, Row };

inline constexpr HexAxis kHexAxes[] = {HexAxis::Column, HexAxis::Diagonal, HexAxis::Row};

std::ostream& operator<<(std::ostream& out, HexAxis axis);

// The board cells of the line along `axis` through `cell`, in clearing order: a column from
// the top row down; a row from the left; a diagonal outwards from the cell in alternating
// steps up-left and down-right, the cell itself last. Empty when `cell` is not a board cell.
std::vector<HexCell> lineThrough(HexCell cell, HexAxis axis);

}  // namespace hex
