/*
 * Keeps a permutation of 1 .. N*N in row-major order and slides tiles through it. The solved and
 * solvable tests read cells_ alone, while tap relies on hole_, so code that reorders cells_ must
 * also bring hole_ up to date: the constructor and shuffled call findHole, and tap sets it
 * directly.
 */
#include "games/slide/rules/SlideBoard.h"

#include <algorithm>
#include <iomanip>
#include <numeric>
#include <utility>

namespace slide {

namespace {

int clampSize(int size) {
    return std::clamp(size, SlideBoard::kMinSize, SlideBoard::kMaxSize);
}

std::vector<int> valueOrder(int size) {
    std::vector<int> cells(static_cast<size_t>(size * size));
    std::iota(cells.begin(), cells.end(), 1);
    return cells;
}

}  // namespace

// Both arguments are clamped so that size_ and the number of cells agree: a size of 10 gives size
// 8 and 64 cells.
SlideBoard::SlideBoard(int size) : SlideBoard(clampSize(size), valueOrder(clampSize(size))) {}

SlideBoard::SlideBoard(int size, std::vector<int> cells) : size_(size), cells_(std::move(cells)) {
    findHole();
}

std::optional<SlideBoard> SlideBoard::fromCells(int size, const std::vector<int>& cells) {
    if (size < kMinSize || size > kMaxSize) return std::nullopt;
    if (cells.size() != static_cast<size_t>(size * size)) return std::nullopt;
    // Comparing a sorted copy with 1 .. N*N rejects duplicates and out-of-range values in one
    // test, so an accepted board has exactly one hole.
    std::vector<int> sorted = cells;
    std::sort(sorted.begin(), sorted.end());
    if (sorted != valueOrder(size)) return std::nullopt;
    return SlideBoard(size, cells);
}

SlideBoard SlideBoard::shuffled(int size, const RandomSource& random) {
    SlideBoard board(size);
    const auto n = static_cast<std::uint32_t>(board.cells_.size());
    // A solved start would let the first out-of-line tap win at 0 seconds, and a best time of
    // 0 means "none", so the solved order is shuffled again like an unsolvable one.
    do {
        for (std::uint32_t i = 0; i < n; ++i) {
            std::swap(board.cells_[i], board.cells_[random() % n]);
        }
    } while (!board.isSolvable() || board.isSolved());
    board.findHole();
    return board;
}

void SlideBoard::findHole() {
    const auto at = std::find(cells_.begin(), cells_.end(), holeValue());
    const int i = static_cast<int>(at - cells_.begin());
    hole_ = Cell{i % size_, i / size_};
}

// A value that is not on the board gives the cell (0, size_), one row past the last, which
// contains rejects.
Cell SlideBoard::cellOf(int value) const {
    const auto at = std::find(cells_.begin(), cells_.end(), value);
    const int i = static_cast<int>(at - cells_.begin());
    return Cell{i % size_, i / size_};
}

bool SlideBoard::contains(Cell cell) const {
    return cell.column >= 0 && cell.column < size_ && cell.row >= 0 && cell.row < size_;
}

int SlideBoard::inversions() const {
    int count = 0;
    for (size_t a = 0; a < cells_.size(); ++a) {
        if (cells_[a] == holeValue()) continue;
        for (size_t b = a + 1; b < cells_.size(); ++b) {
            if (cells_[b] != holeValue() && cells_[a] > cells_[b]) ++count;
        }
    }
    return count;
}

bool SlideBoard::isSolvable() const {
    // The hole is found from the cells: the shuffle tests orders before it places the hole.
    const int holeRow = cellOf(holeValue()).row;
    // A slide along a row keeps the reading order of the tiles. A slide by one row carries a tile
    // past N - 1 others: for odd N that is an even number, so the parity of the inversions never
    // changes; for even N it flips together with the hole's row. The solved 4 x 4 order has 0
    // inversions and the hole in row 3, and 0 + 3 is odd.
    if (size_ % 2 == 1) return inversions() % 2 == 0;
    return (inversions() + holeRow) % 2 == 1;
}

bool SlideBoard::isSolved() const {
    return cells_ == valueOrder(size_);
}

std::optional<SlideMove> SlideBoard::tap(Cell tap) {
    if (!contains(tap) || tap == hole_) return std::nullopt;
    if (tap.column != hole_.column && tap.row != hole_.row) return std::nullopt;
    SlideMove move;
    move.tap = tap;
    move.hole = hole_;
    // The two comparisons give -1, 0 or 1, and one of the two steps is 0 because the tap shares a
    // row or column with the hole.
    const int columnToHole = (hole_.column > tap.column) - (hole_.column < tap.column);
    const int rowToHole = (hole_.row > tap.row) - (hole_.row < tap.row);
    move.columnStep = columnToHole;
    move.rowStep = rowToHole;
    // Walk from the hole back to the tap, pulling each tile into the free cell ahead of it.
    Cell free = hole_;
    // On the solved 3 x 3 board a tap at (0,2) moves 8 into (2,2), then 7 into (1,2); values
    // becomes {8, 7} and the bottom row reads 9 7 8.
    while (free != tap) {
        const Cell from{free.column - columnToHole, free.row - rowToHole};
        cells_[index(free)] = cells_[index(from)];
        move.values.push_back(cells_[index(free)]);
        free = from;
    }
    cells_[index(tap)] = holeValue();
    hole_ = tap;
    return move;
}

std::ostream& operator<<(std::ostream& out, Cell cell) {
    return out << "(" << cell.column << "," << cell.row << ")";
}

std::ostream& operator<<(std::ostream& out, const SlideMove& move) {
    out << "tap " << move.tap << " hole " << move.hole << " step (" << move.columnStep << ","
        << move.rowStep << ") tiles";
    for (int value : move.values) out << " " << value;
    return out;
}

std::ostream& operator<<(std::ostream& out, const SlideBoard& board) {
    out << board.size() << "x" << board.size() << "\n";
    for (int row = 0; row < board.size(); ++row) {
        for (int column = 0; column < board.size(); ++column) {
            const int value = board.valueAt(Cell{column, row});
            if (value == board.holeValue()) {
                out << "  .";
            } else {
                out << std::setw(3) << value;
            }
        }
        out << "\n";
    }
    return out;
}

}  // namespace slide
