#pragma once
// The 9 by 9 board as the play screens and the result screen lay it out: 81 cells made column
// by column, each from row 0 up, the boxes that share an edge with the centre box in the darker
// cell, and eight lines along the board's edges and the box borders.

#include <array>
#include <functional>

#include "engine/base/Geometry.h"
#include "games/block/BKBoard.h"
#include "games/block/rules/BKGrid.h"

namespace engine {
class Node;
}

namespace block {

// Where the centre of the cell (column, row) goes, given the cell picture's size.
using CellPlace = std::function<engine::Vec2(int column, int row, engine::Size cell)>;

// The cells, indexed column * 9 + row (creation order); null where a picture was missing.
using BoardCells = std::array<BKBoard*, kCellCount>;

// Darker cells: the boxes left, right, above and below the centre box.
bool isCheckeredBox(int column, int row);

// Makes the cells and the lines on `parent`. The cell size is that of "bk_board1.png".
BoardCells layBoard(engine::Node* parent, const CellPlace& place);

// The size of a board cell ("bk_board1.png"); zero when it is missing.
engine::Size boardCellSize();

}  // namespace block
