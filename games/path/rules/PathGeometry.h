#pragma once
// Where a path-joining board sits on the screen: the cell size, the overlap of neighbouring
// cells, the origin, every cell's centre, the board area, the star and the counter labels.
// All in whole design units, as the screen places them.

namespace path {

struct PathPoint {
    float x = 0;
    float y = 0;
};

struct PathRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    // Edges included.
    bool contains(PathPoint p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

// The divisor of the visible width that gives the cell size of a board.
double pathCellDivisor(int columns, int rows);
// How far neighbouring cells overlap.
int pathGap(int columns);

struct PathGeometry {
    int columns = 0;
    int rows = 0;
    int boardSize = 0;
    int gap = 0;
    int originX = 0;
    int originY = 0;

    int pitch() const { return boardSize - gap; }
    // The centre of the cell at map column x (from the left) and row y (from the top).
    int centreX(int x) const { return originX + boardSize / 2 + pitch() * x; }
    int centreY(int y) const { return originY + (rows - y) * pitch(); }
    PathRect boardRect() const;
    // The middle of the board, where the star and the result panel go.
    PathPoint starPosition(float visibleWidth) const;
    // The height of the counter labels, 8 units above the top row.
    float labelY(float labelHeight) const;
};

PathGeometry pathGeometry(int columns, int rows, float visibleWidth, float visibleHeight);

}  // namespace path
