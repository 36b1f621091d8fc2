/*
 * Computes the board's layout from its column and row counts and the visible size. pathGeometry
 * fixes cell size, overlap and origin once, and the other methods derive their places from those.
 * The y axis points up while map rows count down, so the bottom row's centre is one pitch above
 * originY.
 */
#include "games/path/rules/PathGeometry.h"

namespace path {

// Tall boards get a divisor above their column count, which makes the cells smaller. At width 720,
// five columns give 144 units for 8 rows, 120 for 10 and 110 for 11.
double pathCellDivisor(int columns, int rows) {
    if (rows == columns) return rows;
    if (columns == 5) return rows < 9 ? 5 : rows <= 10 ? 6 : 6.5;
    if (columns == 6) return rows < 11 ? 6 : 7;
    if (columns == 7) return rows < 12 ? 7 : 7.75;
    if (columns == 8) return rows <= 13 ? 8 : 8.75;
    return columns;
}

int pathGap(int columns) {
    return columns <= 6 ? 4 : columns <= 9 ? 3 : 2;
}

PathGeometry pathGeometry(int columns, int rows, float visibleWidth, float visibleHeight) {
    PathGeometry g;
    g.columns = columns;
    g.rows = rows;
    const double divisor = pathCellDivisor(columns, rows);
    g.boardSize = divisor > 0 ? static_cast<int>(visibleWidth / divisor) : 0;
    g.gap = pathGap(columns);
    // The overlaps narrow the board by gap * (columns - 1), and half of that is added to centre
    // it. At width 720 with 6 by 6 cells of 120 and gap 4, originX is 10 and the cells span 10 to
    // 710.
    g.originX = static_cast<int>((visibleWidth - float(g.boardSize * columns)) * 0.5f +
                                 float((g.gap * (columns - 1)) / 2));
    g.originY = static_cast<int>((visibleHeight - float(g.boardSize * rows)) * 0.5f +
                                 float((g.gap * (rows - 1)) / 2) - 72);
    return g;
}

PathRect PathGeometry::boardRect() const {
    return {float(originX), float(originY - gap + boardSize / 2),
            float(boardSize * columns - (columns - 2) * gap),
            float(boardSize * rows - (rows - 1) * gap)};
}

PathPoint PathGeometry::starPosition(float visibleWidth) const {
    // Row centres lie at 1 to rows pitches above originY. Six rows have their middle at 3.5,
    // between two rows; five have it at 3, on a row.
    const float y = rows % 2 == 0 ? float(originY) + (float(rows / 2) + 0.5f) * float(pitch())
                                  : float(originY + pitch() * (rows / 2 + 1));
    return {visibleWidth / 2, y};
}

float PathGeometry::labelY(float labelHeight) const {
    return float(originY + boardSize / 2 + pitch() * rows + 8) + labelHeight / 2;
}

}  // namespace path
