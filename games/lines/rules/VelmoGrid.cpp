/*
 * Gives bounds-checked access to the ball board, where reads off it give empty and writes there do
 * nothing, so the line search can step past an edge without a test of its own.
 */
#include "games/lines/rules/VelmoGrid.h"

namespace lines {

std::ostream& operator<<(std::ostream& out, VelmoCell cell) {
    return out << "(" << cell.x << ", " << cell.y << ")";
}

int VelmoGrid::colourAt(VelmoCell cell) const {
    if (!cell.onBoard()) return kEmpty;
    return cells_[cell.y * kBoardSize + cell.x];
}

void VelmoGrid::set(VelmoCell cell, int colour) {
    if (!cell.onBoard()) return;
    // The colour check comes before the narrowing cast, so a value such as 257 empties the cell
    // instead of wrapping to 1.
    cells_[cell.y * kBoardSize + cell.x] = static_cast<int8_t>(isColour(colour) ? colour : kEmpty);
}

int VelmoGrid::ballCount() const {
    int count = 0;
    for (int8_t value : cells_) count += value != kEmpty;
    return count;
}

// VelmoTurn::chooseLanding uses random numbers as indexes into this list, so another order would
// make the same draws land elsewhere.
std::vector<VelmoCell> VelmoGrid::emptyCells() const {
    std::vector<VelmoCell> cells;
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            if (isEmpty({x, y})) cells.push_back({x, y});
        }
    }
    return cells;
}

std::ostream& operator<<(std::ostream& out, const VelmoGrid& grid) {
    out << "\n";
    for (int y = kBoardSize - 1; y >= 0; --y) {
        for (int x = 0; x < kBoardSize; ++x) {
            const int colour = grid.colourAt({x, y});
            out << (colour == kEmpty ? '.' : static_cast<char>('0' + colour));
        }
        out << "\n";
    }
    return out;
}

}  // namespace lines
