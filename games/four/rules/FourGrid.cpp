/*
 * Holds the board twice over, as cell states and as a count of empty cells for each column, and
 * keeps the two in step when a disc is dropped or taken back. Because discs stack without gaps,
 * the count also serves as a row index: it is the row of a column's top disc, and one less is
 * where the next disc lands. The line searches read the cell states, while the questions about
 * room read just the counts.
 */
#include "games/four/rules/FourGrid.h"

namespace four {

std::ostream& operator<<(std::ostream& out, const FourCell& cell) {
    return out << "(" << cell.row << "," << cell.column << ")";
}

FourGrid::FourGrid() {
    emptyInColumn_.fill(kRows);
}

std::optional<FourGrid> FourGrid::fromRows(const std::vector<std::string>& rows) {
    if (rows.size() != kRows) return std::nullopt;
    FourGrid grid;
    for (int c = 0; c < kColumns; ++c) {
        int empty = 0;
        for (int r = 0; r < kRows; ++r) {
            if (rows[r].size() != kColumns) return std::nullopt;
            const char ch = rows[r][c];
            if (ch < '0' || ch > '2') return std::nullopt;
            grid.state_[r][c] = ch - '0';
            if (ch == '0') {
                // The count equals the row index while no disc has been met from the top. A column
                // reading 0, 0, 1, 0 stops at row 3 with a count of 2 and is refused.
                if (empty != r) return std::nullopt;  // an empty cell below a disc
                ++empty;
            }
        }
        grid.emptyInColumn_[c] = empty;
    }
    return grid;
}

std::vector<std::string> FourGrid::rows() const {
    std::vector<std::string> out;
    for (const auto& row : state_) {
        std::string line;
        for (int cell : row) line += static_cast<char>('0' + cell);
        out.push_back(line);
    }
    return out;
}

bool FourGrid::canDrop(int column) const {
    return column >= 0 && column < kColumns && emptyInColumn_[column] > 0;
}

int FourGrid::landingRow(int column) const {
    return canDrop(column) ? emptyInColumn_[column] - 1 : -1;
}

bool FourGrid::isPlayable(int row, int column) const {
    // A full column has count 0, so the comparison is with -1, which no row on the board equals.
    return isOnBoard(row, column) && row == emptyInColumn_[column] - 1;
}

bool FourGrid::isFull() const {
    for (int empty : emptyInColumn_) {
        if (empty > 0) return false;
    }
    return true;
}

int FourGrid::discCount() const {
    int count = 0;
    for (int empty : emptyInColumn_) count += kRows - empty;
    return count;
}

std::optional<int> FourGrid::drop(int column, int player) {
    if (!canDrop(column) || (player != 1 && player != 2)) return std::nullopt;
    const int row = --emptyInColumn_[column];
    state_[row][column] = player;
    return row;
}

bool FourGrid::takeBack(int column) {
    if (column < 0 || column >= kColumns || emptyInColumn_[column] >= kRows) return false;
    // The count is the top disc's row, so the cell is cleared before the count grows: with 4 empty
    // cells the disc is in row 4, and counting first would clear row 5 instead.
    state_[emptyInColumn_[column]][column] = kEmpty;
    ++emptyInColumn_[column];
    return true;
}

// Counts matching discs outward from the cell, leaving the cell itself out so that two opposite
// runs add up with 1 for it. The step must not be 0, 0: on a matching cell the loop would not move
// and would not end.
int FourGrid::runFrom(int player, int row, int column, int dRow, int dColumn) const {
    int count = 0;
    for (int r = row + dRow, c = column + dColumn; isOnBoard(r, c) && state_[r][c] == player;
         r += dRow, c += dColumn) {
        ++count;
    }
    return count;
}

namespace {
// The four lines, each as its two directions (the second empty for the line down).
struct Line {
    int dRow1, dColumn1, dRow2, dColumn2;
};
constexpr std::array<Line, 4> kLines{{
    {0, -1, 0, 1},   // across: left, then right
    {1, 0, 0, 0},    // down only: the cell is the top of its column
    {1, -1, -1, 1},  // rising: down-left, then up-right
    {-1, -1, 1, 1},  // falling: up-left, then down-right
}};
}  // namespace

std::vector<FourCell> FourGrid::winLine(int player, int row, int column) const {
    if (!isOnBoard(row, column) || state_[row][column] != player) return {};
    for (const Line& line : kLines) {
        const int first = runFrom(player, row, column, line.dRow1, line.dColumn1);
        const int second = (line.dRow2 == 0 && line.dColumn2 == 0)
                               ? 0
                               : runFrom(player, row, column, line.dRow2, line.dColumn2);
        if (1 + first + second < 4) continue;
        std::vector<FourCell> cells{{row, column}};
        // With discs in columns 1, 2 and 4 and the new one in 3, first is 2 and second is 1, so
        // the columns listed are 3, 2, 1, 4.
        for (int k = 1; k <= first; ++k) {
            cells.push_back({row + k * line.dRow1, column + k * line.dColumn1});
        }
        for (int k = 1; k <= second; ++k) {
            cells.push_back({row + k * line.dRow2, column + k * line.dColumn2});
        }
        return cells;
    }
    return {};
}

// The same test as winLine without building the list, so a change to what counts as a line belongs
// in both.
bool FourGrid::completesLine(int player, int row, int column) const {
    if (!isOnBoard(row, column) || state_[row][column] != player) return false;
    for (const Line& line : kLines) {
        const int first = runFrom(player, row, column, line.dRow1, line.dColumn1);
        const int second = (line.dRow2 == 0 && line.dColumn2 == 0)
                               ? 0
                               : runFrom(player, row, column, line.dRow2, line.dColumn2);
        if (1 + first + second >= 4) return true;
    }
    return false;
}

std::ostream& operator<<(std::ostream& out, const FourGrid& grid) {
    const auto rows = grid.rows();
    for (size_t r = 0; r < rows.size(); ++r) out << (r ? "/" : "") << rows[r];
    return out;
}

}  // namespace four
