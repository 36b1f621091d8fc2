#pragma once
// Where the play screen puts its board, cells, hovering disc and arrow, on the visible size
// in design units. The cells are 130 apart across from the left margin and 140 apart up and
// down, measured from the bottom edge of the board picture as drawn (at its scale), so they
// fall in the picture's holes and below the height at which a disc hovers.

#include "engine/base/Geometry.h"

namespace four {

inline constexpr float kCellPitchX = 130;
inline constexpr float kCellPitchY = 140;
inline constexpr float kBoardScale = 0.98f;
inline constexpr float kHoverAbove = 48;  // the hovering disc over the board's top edge

struct FourLayout {
    engine::Vec2 boardCentre;
    engine::Size boardSize;  // the picture's own size
    float leftMargin = 0;    // x of column 0
    float cellHeight = 0;    // the cell frame's own height

    static FourLayout make(engine::Size visible, bool shortScreen, engine::Size boardSize,
                           float cellHeight);

    // The bottom edge of the board as drawn.
    float boardBottom() const;
    float boardTop() const;
    engine::Vec2 cell(int row, int column) const;
    float hoverY() const;
    // The arrow under the last drop, at the bottom edge of the unscaled picture.
    float arrowY() const;
};

// The disc's fall to its row: the longest fall is the quickest.
double fallSeconds(int row);

}  // namespace four
