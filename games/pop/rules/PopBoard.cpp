/*
 * Holds the colours in one flat array and works out what a tap or a bomb takes away, whether a
 * move is left and where the stars come to rest. The queries change nothing: a move passes the
 * cells from group or bombCells to remove and then calls settle, since removal alone leaves the
 * holes open. Cells off the board read as 0, which lets the neighbour checks run over the edges
 * without tests of their own.
 */
#include "games/pop/rules/PopBoard.h"

#include <algorithm>

namespace pop {
namespace {

// Row 2, column 3 is element 23, and cellOf turns 23 back into row 2, column 3.
int indexOf(int row, int column) {
    return row * kPopColumns + column;
}

PopCell cellOf(int index) {
    return {index / kPopColumns, index % kPopColumns};
}

// Carries each star's first cell along while the cells move, so every star's journey is
// reported once from where it started to where it rests.
struct Tracker {
    // For each cell, the cell where its present star started; -1 once its star has moved away.
    std::array<int, kPopCellCount> origin;

    Tracker() {
        for (int i = 0; i < kPopCellCount; ++i) origin[i] = i;
    }
    // The target must be empty, as its entry is overwritten.
    void move(int from, int to) {
        origin[to] = origin[from];
        origin[from] = -1;
    }
    std::vector<PopStarMove> moves(const std::array<int8_t, kPopCellCount>& cells) const {
        std::vector<PopStarMove> out;
        for (int i = 0; i < kPopCellCount; ++i) {
            // The colour test comes first because a vacated cell holds -1, which cellOf cannot
            // turn into a cell. A star that did not move is not reported.
            if (cells[i] != 0 && origin[i] != i) out.push_back({cellOf(origin[i]), cellOf(i)});
        }
        return out;
    }
};

}  // namespace

PopBoard PopBoard::draw(const std::function<uint32_t()>& random) {
    PopBoard board;
    for (int row = 0; row < kPopRows; ++row) {
        for (int column = 0; column < kPopColumns; ++column) {
            // The remainder is taken while the draw is still unsigned, so large draws cannot give
            // a negative colour. A draw of 7 gives 7 % 5 + 1 = 3.
            board.set(row, column, static_cast<int>(random() % kPopColourCount) + 1);
        }
    }
    return board;
}

std::optional<PopBoard> PopBoard::fromStored(const PopStoredBoard& stored) {
    PopBoard board;
    for (int i = 0; i < kPopCellCount; ++i) {
        // Checked before the narrowing below: 256 would otherwise shrink to 0 and pass for an
        // empty cell.
        if (stored[i] < 0 || stored[i] > kPopColourCount) return std::nullopt;
        board.cells_[i] = static_cast<int8_t>(stored[i]);
    }
    return board;
}

PopStoredBoard PopBoard::toStored() const {
    PopStoredBoard stored;
    for (int i = 0; i < kPopCellCount; ++i) stored[i] = cells_[i];
    return stored;
}

int PopBoard::at(int row, int column) const {
    return onBoard(row, column) ? cells_[indexOf(row, column)] : 0;
}

void PopBoard::set(int row, int column, int colour) {
    if (!onBoard(row, column) || colour < 0 || colour > kPopColourCount) return;
    cells_[indexOf(row, column)] = static_cast<int8_t>(colour);
}

int PopBoard::starCount() const {
    return static_cast<int>(
        std::count_if(cells_.begin(), cells_.end(), [](int8_t v) { return v; }));
}

std::vector<PopCell> PopBoard::stars() const {
    std::vector<PopCell> out;
    for (int i = 0; i < kPopCellCount; ++i) {
        if (cells_[i] != 0) out.push_back(cellOf(i));
    }
    return out;
}

void PopBoard::search(PopCell from, int stepRow, int stepColumn,
                      std::vector<PopCell>& found) const {
    const PopCell next{from.row + stepRow, from.column + stepColumn};
    if (!onBoard(next.row, next.column)) return;
    const int colour = at(next);
    if (colour == 0 || colour != at(from)) return;
    // The list of found cells also marks what was visited, which ends the recursion when a group
    // closes into a ring.
    if (std::find(found.begin(), found.end(), next) != found.end()) return;
    found.push_back(next);
    // Onwards in the same direction and to both sides, never straight back. A sideways step
    // searches left before right and up before down.
    if (stepColumn != 0) {
        search(next, 0, stepColumn, found);
        search(next, 1, 0, found);
        search(next, -1, 0, found);
    } else {
        search(next, 0, -1, found);
        search(next, 0, 1, found);
        search(next, stepRow, 0, found);
    }
}

std::vector<PopCell> PopBoard::group(int row, int column) const {
    if (at(row, column) == 0) return {};
    std::vector<PopCell> found{{row, column}};
    // The order of these four calls sets the popping order. With one colour in row 0 at columns 3
    // to 5 and a tap on column 4, the result is (0,4), (0,3), (0,5).
    search(found[0], 0, -1, found);
    search(found[0], 0, 1, found);
    search(found[0], 1, 0, found);
    search(found[0], -1, 0, found);
    if (found.size() < 2) return {};
    return found;
}

bool PopBoard::hasPair() const {
    for (int row = 0; row < kPopRows; ++row) {
        for (int column = 0; column < kPopColumns; ++column) {
            const int colour = at(row, column);
            if (colour == 0) continue;
            // Looking right and up is enough, since each pair is met from its left or lower star.
            // Past the edge at gives 0, which no star's colour equals.
            if (at(row, column + 1) == colour || at(row + 1, column) == colour) return true;
        }
    }
    return false;
}

std::vector<PopCell> PopBoard::bombCells(int row, int column) const {
    if (at(row, column) == 0) return {};
    std::vector<PopCell> cells{{row, column}};
    static constexpr int kSteps[8][2] = {{1, 0},  {1, 1},   {1, -1}, {-1, 0},
                                         {-1, 1}, {-1, -1}, {0, 1},  {0, -1}};
    for (const auto& step : kSteps) {
        const PopCell next{row + step[0], column + step[1]};
        // This drops empty cells and cells off the board alike: a star in a corner of a full board
        // yields 4 cells, itself and 3 neighbours.
        if (at(next) != 0) cells.push_back(next);
    }
    return cells;
}

void PopBoard::remove(const std::vector<PopCell>& cells) {
    for (const PopCell& cell : cells) set(cell.row, cell.column, 0);
}

PopSettle PopBoard::settle() {
    PopSettle result;
    Tracker fall;
    for (int column = 0; column < kPopColumns; ++column) {
        int rest = 0;  // the lowest cell not yet filled
        for (int row = 0; row < kPopRows; ++row) {
            const int from = indexOf(row, column);
            if (cells_[from] == 0) continue;
            // The resting row never lies above the star's row, so no star is overwritten. A column
            // of 3, 0, 0, 5 from the bottom keeps the 3 and brings the 5 from row 3 to row 1.
            const int to = indexOf(rest++, column);
            if (to == from) continue;
            cells_[to] = cells_[from];
            cells_[from] = 0;
            fall.move(from, to);
        }
    }
    // Taken before the columns move, because moves reads the board as it stands. The shifts get a
    // fresh tracker, so they start from where the falls ended, and one star may appear in both
    // lists.
    result.falls = fall.moves(cells_);

    // A column whose bottom cell is empty takes the column to its right, then the scan starts
    // again from the left; after the fall an empty bottom cell means an empty column.
    Tracker shift;
    for (int column = 0; column + 1 < kPopColumns;) {
        // Of two empty columns side by side the right one is filled first. With columns 1 and 2
        // empty, column 3 goes to 2, the scan restarts and 2 goes to 1; the tracker reports that
        // as one move from 3 to 1.
        if (cells_[indexOf(0, column)] != 0 || cells_[indexOf(0, column + 1)] == 0) {
            ++column;
            continue;
        }
        // Stopping at the first empty cell is enough, as the fall has left no holes inside a
        // column.
        for (int row = 0; row < kPopRows && cells_[indexOf(row, column + 1)] != 0; ++row) {
            cells_[indexOf(row, column)] = cells_[indexOf(row, column + 1)];
            cells_[indexOf(row, column + 1)] = 0;
            shift.move(indexOf(row, column + 1), indexOf(row, column));
        }
        column = 0;
    }
    result.shifts = shift.moves(cells_);
    return result;
}

std::ostream& operator<<(std::ostream& out, const PopCell& cell) {
    return out << "(" << cell.row << "," << cell.column << ")";
}

std::ostream& operator<<(std::ostream& out, const PopStarMove& move) {
    return out << move.from << "->" << move.to;
}

std::ostream& operator<<(std::ostream& out, const PopBoard& board) {
    out << "\n";
    for (int row = kPopRows - 1; row >= 0; --row) {
        for (int column = 0; column < kPopColumns; ++column) {
            const int colour = board.at(row, column);
            out << (colour == 0 ? '.' : static_cast<char>('0' + colour));
        }
        out << "\n";
    }
    return out;
}

}  // namespace pop
