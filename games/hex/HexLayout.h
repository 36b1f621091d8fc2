#pragma once
// Where the hexagon screen puts things, from the visible size and the pictures' sizes: the
// board cells and the rectangles that catch dragged hexagons, the trough slots and the
// places new pieces slide in from, the dragged copy, and the high-score row.

#include <cstdint>

#include "engine/base/Geometry.h"
#include "games/hex/rules/HexCell.h"

namespace hex {

// The board's spacing from the unscaled size of the hexagon picture.
struct HexSpacing {
    float across = 0;  // s: between neighbours in a row
    float down = 0;    // v: between rows
};
HexSpacing spacingOf(engine::Size hexagon);

// The top row sits 512 above the middle of the screen; each row is shifted half a spacing
// left of the one above, so the middle cell (4, 4) is centred across.
engine::Vec2 cellPosition(HexCell cell, engine::Size visible, HexSpacing spacing);

// The rectangle that catches a dragged hexagon for the cell centred at `position`: exactly
// one spacing across and down, so neighbours share their edges and together cover the board.
engine::Rect cellHitRect(engine::Vec2 position, engine::Size hexagon);

// The trough: three slots a third of the width apart (less 16), 386 below the bottom row.
inline constexpr float kTroughBelowBoard = 386;
engine::Vec2 slotPosition(int slot, float visibleWidth, float slotY);
// A new piece slides in from the left (slot 0), from below (1) or from the right (2).
engine::Vec2 slotStartPosition(int slot, float visibleWidth, float pieceWidth, float slotY);

// The dragged copy's hexagon (r, c) for a piece picked from `slot`: first shown with its top
// row `top`, on the board's spacing, shifted across by the slot's and type's table entry.
engine::Vec2 dragHexagonPosition(HexCell offset, int slot, int type, float visibleWidth,
                                 engine::Size hexagon, float top);

// The high score and its icon beside a reference label (the score) at `referencePosition`
// whose unscaled height is `referenceHeight`: `factor` heights below it, the number right of
// its centre and the icon left of it, further out as the number grows. Nothing from
// 100 000 000 on, where both keep their places.
struct HexHighRow {
    engine::Vec2 label;
    engine::Vec2 icon;
};
bool highRowPlaces(int32_t high, engine::Vec2 referencePosition, float referenceHeight,
                   float factor, HexHighRow& places);

}  // namespace hex
