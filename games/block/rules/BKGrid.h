#pragma once
// The 9 by 9 board of the block puzzle with its fit test, placement, line test and hits, the
// weighted draw of a piece and the score ticker. Plain values; nothing here draws.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace block {

using Random = std::function<uint32_t()>;  // arc4random-style source

inline constexpr int kBoardSize = 9;
inline constexpr int kCellCount = 81;

// A board cell: column 0..8 from the left, row 0..8 from the bottom.
struct BKCell {
    int column = 0;
    int row = 0;
    friend bool operator==(const BKCell&, const BKCell&) = default;
};
std::ostream& operator<<(std::ostream& os, const BKCell& cell);

// True for types 0 to 42, the defined shapes.
bool isPieceType(int type);
// Cells of the type's shape in mask reading order, each as (mask column c, mask row r); empty
// for an undefined type.
std::vector<BKCell> maskCells(int type);
int pieceCellCount(int type);

// What one drop did: the cells filled (mask reading order), the clear list with its repeats,
// the lines cleared, the hits on numbered blocks and the points it is worth.
struct BKDrop {
    std::vector<BKCell> placed;
    std::vector<BKCell> cleared;
    int lines = 0;
    int numberedHits = 0;
    int points = 0;
    double tickInterval = 0.1;  // seconds between two points of this drop
    friend bool operator==(const BKDrop&, const BKDrop&) = default;
};
std::ostream& operator<<(std::ostream& os, const BKDrop& drop);

// Cells indexed column * 9 + row, as the play screens keep them.
class BKGrid {
  public:
    static int index(int column, int row) { return column * kBoardSize + row; }
    static bool inside(int column, int row);

    bool isOccupied(int column, int row) const;
    int number(int column, int row) const;  // hits a numbered block still takes; 0 otherwise
    // Puts a block (number 0 for a plain one) or empties the cell.
    void setBlock(int column, int row, int number = 0);
    void clearCell(int column, int row);
    int occupiedCount() const;

    // A piece of the type, its mask cell (r, c) on (column + c, row - r), lands on empty cells.
    bool canPlaceAt(int type, int column, int row) const;
    // The board cells the piece would fill at (column, row), in mask reading order (the drop
    // preview); empty when it does not fit there.
    std::vector<BKCell> cellsAt(int type, int column, int row) const;
    // The placement whose cells, in mask reading order, are `cells` (the board cells under a
    // dragged copy): its (column, row) when they are the piece's shape on empty cells, else none.
    std::optional<BKCell> anchorOf(int type, const std::vector<BKCell>& cells) const;
    // Some placement fits; false for an undefined type.
    bool fits(int type) const;
    // The full lines through a cell just filled: its column (bottom up), its row (left to right),
    // its box (column by column, each bottom up), each appended when full.
    std::vector<BKCell> lineTest(int column, int row) const;
    // One hit of a clear: a plain block empties, a numbered one loses one from its number.
    // Returns whether the cell was numbered at the moment of the hit.
    bool hit(int column, int row);

    // Places the piece at (column, row), runs the line test after each cell, then works the clear
    // list through. None when the piece does not fit there (the board is then unchanged).
    std::optional<BKDrop> drop(int type, int column, int row);

    friend bool operator==(const BKGrid&, const BKGrid&) = default;

  private:
    std::array<bool, kCellCount> occupied_{};
    std::array<int32_t, kCellCount> number_{};
};
std::ostream& operator<<(std::ostream& os, const BKGrid& board);

// Points of a drop: 32 * lines - 12 on a clear, else one per cell of the piece.
int dropPoints(int lines, int pieceCells);

// Upper ends of bands A, B and C of the draw on r = random mod 1000; band D takes the rest.
struct BKCutoffs {
    int a;
    int b;
    int c;
};
inline constexpr BKCutoffs kNormalCutoffs{499, 749, 899};
inline constexpr BKCutoffs kDailyCutoffs{599, 799, 849};
// One weighted draw: a band by the first number, an index within it by the second.
int drawPiece(const Random& random, BKCutoffs cutoffs);

// Ticks points into a score: the first 0.5 s after the last drop, then one per interval. A new
// drop restarts it with its own interval and the points still owed carried over.
class BKTicker {
  public:
    static constexpr double kDelay = 0.5;
    void add(int points, double interval);
    // Advances the clock; returns the points due in that time.
    int advance(double seconds);
    // Hands over every point still owed at once (the game is ending or being left).
    int flush();
    int owed() const { return owed_; }
    friend bool operator==(const BKTicker&, const BKTicker&) = default;

  private:
    int owed_ = 0;
    double interval_ = 0.1;
    double untilNext_ = 0;
};

}  // namespace block
