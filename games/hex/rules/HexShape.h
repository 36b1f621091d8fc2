#pragma once
// The 25 piece types: their shapes and colours.

#include <span>

#include "data/HexTables.h"
#include "games/hex/rules/HexCell.h"

namespace hex {

constexpr bool isPieceType(int type) {
    return type >= 0 && type < kHexTypeCount;
}

// The hexagons of a type as (row, column) offsets from its anchor, row by row and within a row
// by column: the order of the dragged copy's hexagons and so of the cells a placement fills.
// Empty for a value that is not a piece type.
std::span<const HexCell> shapeOf(int type);

// The colour of a type; white for a value that is not a piece type.
constexpr HexRgb colorOf(int type) {
    return isPieceType(type) ? kHexColor[type] : kHexWhite;
}

}  // namespace hex
