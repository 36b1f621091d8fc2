#pragma once
// The sliding number board: N x N cells holding the tiles 1 .. N*N - 1 and the hole (value N*N).
// Row 0 is the top row. A tap on a tile in the hole's row or column slides that tile and every
// tile between it and the hole one cell toward the hole, as one move.

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace slide {

// Uniform unsigned 32-bit numbers (the game passes the platform's arc4random stream).
using RandomSource = std::function<std::uint32_t()>;

struct Cell {
    int column = 0;
    int row = 0;
    auto operator<=>(const Cell&) const = default;
};

// One move: the tapped cell, where the hole was, the tiles that slid (nearest the hole
// first) and the step every one of them made, in cells (row grows downward).
struct SlideMove {
    Cell tap;
    Cell hole;
    std::vector<int> values;
    int columnStep = 0;
    int rowStep = 0;
    bool operator==(const SlideMove&) const = default;
};

class SlideBoard {
  public:
    static constexpr int kMinSize = 3;
    static constexpr int kMaxSize = 8;

    // The solved order. A size outside 3 .. 8 is brought into range.
    explicit SlideBoard(int size = kMinSize);
    // Cells in row-major order, N*N for the hole. Empty when the values are not a permutation
    // of 1 .. N*N for a size in range.
    static std::optional<SlideBoard> fromCells(int size, const std::vector<int>& cells);

    // The game's shuffle: starting from the value order, swap every entry i with entry
    // random() mod n, and repeat on the current order until the order can be slid back to
    // the solved one and is not already solved.
    static SlideBoard shuffled(int size, const RandomSource& random);

    int size() const { return size_; }
    int holeValue() const { return size_ * size_; }
    int valueAt(Cell cell) const { return cells_[index(cell)]; }
    Cell hole() const { return hole_; }
    Cell cellOf(int value) const;
    const std::vector<int>& cells() const { return cells_; }
    bool contains(Cell cell) const;

    // Pairs of tiles (hole left out) out of order in row-major reading.
    int inversions() const;
    bool isSolvable() const;
    bool isSolved() const;

    // Slides the run between the hole and `tap`. A tap outside the hole's row and column, on
    // the hole itself or off the board changes nothing and gives no move.
    std::optional<SlideMove> tap(Cell tap);

    bool operator==(const SlideBoard&) const = default;

  private:
    SlideBoard(int size, std::vector<int> cells);
    int index(Cell cell) const { return cell.row * size_ + cell.column; }
    void findHole();

    int size_;
    std::vector<int> cells_;
    Cell hole_;
};

std::ostream& operator<<(std::ostream& out, Cell cell);
std::ostream& operator<<(std::ostream& out, const SlideMove& move);
std::ostream& operator<<(std::ostream& out, const SlideBoard& board);

}  // namespace slide
