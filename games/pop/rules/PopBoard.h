#pragma once
// The star board: 10 rows by 10 columns, row 0 at the bottom, column 0 on the left; a cell holds
// 0 (empty) or a star colour 1 to 5. A tap on a star with a 4-neighbour of its colour pops its
// whole group; the stars above the holes then fall and empty columns close up to the left.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "data/PopTables.h"

namespace pop {

struct PopCell {
    int row = 0;
    int column = 0;
    bool operator==(const PopCell&) const = default;
};

// One star carried from one cell to another by the fall or by the column shift.
struct PopStarMove {
    PopCell from;
    PopCell to;
    bool operator==(const PopStarMove&) const = default;
};

// What settling the board after stars left it did, for the animations.
struct PopSettle {
    std::vector<PopStarMove> falls;   // each star that fell: its cell before and after
    std::vector<PopStarMove> shifts;  // each star carried left by the column shift
    bool operator==(const PopSettle&) const = default;
};

// The kept board of an unfinished game: element row * 10 + column.
using PopStoredBoard = std::array<int32_t, kPopCellCount>;

class PopBoard {
  public:
    PopBoard() { cells_.fill(0); }

    // A new board: one draw per cell, rows from the bottom, each row from the left; the colour
    // is the unsigned draw mod 5 plus 1.
    static PopBoard draw(const std::function<uint32_t()>& random);
    // The kept board; nothing when a value is not 0 to 5 (a damaged file), so the caller draws
    // a new board instead.
    static std::optional<PopBoard> fromStored(const PopStoredBoard& stored);
    PopStoredBoard toStored() const;

    static bool onBoard(int row, int column) {
        return row >= 0 && row < kPopRows && column >= 0 && column < kPopColumns;
    }
    // 0 for an empty cell and for a cell off the board.
    int at(int row, int column) const;
    int at(PopCell cell) const { return at(cell.row, cell.column); }
    // Ignored off the board; colours outside 0 to 5 are not stored.
    void set(int row, int column, int colour);

    int starCount() const;
    // The stars on the board, bottom row first, each row from the left: the order in which the
    // leftovers of a finished stage are popped.
    std::vector<PopCell> stars() const;

    // The group of the star at the cell in popping order: the tapped star first, then the
    // depth-first search order. Empty when the cell holds no star or the group has fewer than
    // two stars.
    std::vector<PopCell> group(int row, int column) const;
    // Some two 4-adjacent stars share a colour (a move is left).
    bool hasPair() const;
    // What a bomb on the star removes: the star, then its occupied neighbours up, up-right,
    // up-left, down, down-right, down-left, right, left. Empty when the cell holds no star.
    std::vector<PopCell> bombCells(int row, int column) const;

    // Empties the cells.
    void remove(const std::vector<PopCell>& cells);
    // Stars fall into the holes below them (keeping their order), then each empty column is
    // closed by moving the columns to its right one place left.
    PopSettle settle();

    bool operator==(const PopBoard&) const = default;

  private:
    void search(PopCell from, int stepRow, int stepColumn, std::vector<PopCell>& found) const;

    std::array<int8_t, kPopCellCount> cells_;  // row * 10 + column
};

std::ostream& operator<<(std::ostream& out, const PopCell& cell);
std::ostream& operator<<(std::ostream& out, const PopStarMove& move);
// Rows from the top, so the picture looks like the screen.
std::ostream& operator<<(std::ostream& out, const PopBoard& board);

}  // namespace pop
