#pragma once
// The four-in-a-row board: 7 columns of 6 cells standing upright, row 0 at the top. A disc
// dropped into a column lands in its lowest empty cell; four or more of one player's discs in a
// line (across, down, or along either diagonal) win.

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace four {

inline constexpr int kRows = 6;
inline constexpr int kColumns = 7;
inline constexpr int kEmpty = 0;  // cell states: 0 empty, 1 player 1, 2 player 2

struct FourCell {
    int row = 0;
    int column = 0;
    bool operator==(const FourCell&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FourCell& cell);

class FourGrid {
  public:
    FourGrid();
    // Rows top first, one character a cell: '0' empty, '1', '2'. Discs must rest on discs
    // or the bottom; a malformed picture gives nothing.
    static std::optional<FourGrid> fromRows(const std::vector<std::string>& rows);
    std::vector<std::string> rows() const;

    static bool isOnBoard(int row, int column) {
        return row >= 0 && row < kRows && column >= 0 && column < kColumns;
    }
    int at(int row, int column) const { return state_[row][column]; }
    // Empty cells of the column: 6 when it is empty, 0 when it is full.
    int emptyInColumn(int column) const { return emptyInColumn_[column]; }
    bool canDrop(int column) const;
    // The row the next disc of the column lands in, -1 when full or off the board.
    int landingRow(int column) const;
    // The next free cell of its column (a cell off the board never is).
    bool isPlayable(int row, int column) const;
    bool isFull() const;
    int discCount() const;

    // Drops a disc of `player` (1 or 2); the row it lands in, or nothing for a full column.
    std::optional<int> drop(int column, int player);
    // Takes the top disc of the column back; false when the column is empty.
    bool takeBack(int column);

    // The cells of the first line through (row, column) holding four or more of `player`'s
    // discs, tried across, down (the cell is the top of its column), rising, then falling;
    // every cell of a longer run is included. Empty when there is none.
    std::vector<FourCell> winLine(int player, int row, int column) const;
    bool completesLine(int player, int row, int column) const;

    bool operator==(const FourGrid&) const = default;

  private:
    int runFrom(int player, int row, int column, int dRow, int dColumn) const;

    std::array<std::array<int, kColumns>, kRows> state_{};
    std::array<int, kColumns> emptyInColumn_{};
};

std::ostream& operator<<(std::ostream& out, const FourGrid& grid);

}  // namespace four
