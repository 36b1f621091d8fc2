/*
 * Derives the play screen's positions from the visible size and the board picture, and picks a
 * disc's fall time by its row. `make` has to fill the fields first, since the other methods only
 * read them.
 */
#include "games/four/FourLayout.h"

namespace four {

FourLayout FourLayout::make(engine::Size visible, bool shortScreen, engine::Size boardSize,
                            float cellHeight) {
    FourLayout layout;
    layout.boardCentre = {visible.width / 2, visible.height / 2 + 4};
    layout.boardSize = boardSize;
    layout.leftMargin = shortScreen ? 210 : 108;
    layout.cellHeight = cellHeight;
    return layout;
}

float FourLayout::boardBottom() const {
    return boardCentre.y - kBoardScale * boardSize.height / 2;
}

float FourLayout::boardTop() const {
    return boardCentre.y + kBoardScale * boardSize.height / 2;
}

// Row 0 is the top row. With `boardBottom()` at 203 and a cell height of 130, row 5 lies at 203 +
// 140 - 65 - 24 = 254 and row 0 at 954.
engine::Vec2 FourLayout::cell(int row, int column) const {
    return {leftMargin + kCellPitchX * static_cast<float>(column),
            boardBottom() + kCellPitchY * static_cast<float>(6 - row) - cellHeight / 2 - 24};
}

float FourLayout::hoverY() const {
    return boardCentre.y + boardSize.height / 2 + kHoverAbove;
}

float FourLayout::arrowY() const {
    return boardCentre.y - boardSize.height / 2;
}

double fallSeconds(int row) {
    if (row <= 2) return 0.2;
    if (row <= 4) return 0.12;
    return 0.08;
}

}  // namespace four
