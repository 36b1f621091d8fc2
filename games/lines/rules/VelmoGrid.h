#pragma once
// The 9 by 9 ball board as a value: each cell holds a ball colour 1 to 7 or nothing.

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

namespace lines {

inline constexpr int kBoardSize = 9;
inline constexpr int kEmpty = -1;
inline constexpr int kMaxColours = 7;

// Column x from 0 (left), row y from 0 (bottom).
struct VelmoCell {
    int x = 0;
    int y = 0;
    bool onBoard() const { return x >= 0 && x < kBoardSize && y >= 0 && y < kBoardSize; }
    bool operator==(const VelmoCell&) const = default;
};
std::ostream& operator<<(std::ostream& out, VelmoCell cell);

inline bool isColour(int value) {
    return value >= 1 && value <= kMaxColours;
}

class VelmoGrid {
  public:
    VelmoGrid() { cells_.fill(kEmpty); }

    // kEmpty for an empty cell and for any position off the board.
    int colourAt(VelmoCell cell) const;
    bool isEmpty(VelmoCell cell) const { return colourAt(cell) == kEmpty; }
    // Ignores positions off the board; any value that is not a colour empties the cell.
    void set(VelmoCell cell, int colour);
    void clear(VelmoCell cell) { set(cell, kEmpty); }

    int ballCount() const;
    // Empty cells row by row from the bottom, columns left to right within a row: the order in
    // which the next balls' landing cells are drawn.
    std::vector<VelmoCell> emptyCells() const;

    bool operator==(const VelmoGrid&) const = default;

  private:
    std::array<int8_t, kBoardSize * kBoardSize> cells_;  // element y * 9 + x
};

// Nine rows, top row first: '.' empty, '1'..'7' a ball.
std::ostream& operator<<(std::ostream& out, const VelmoGrid& grid);

}  // namespace lines
