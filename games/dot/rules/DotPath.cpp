/*
 * Turns the cells a finger reaches into a path, one enter() call per cell, and tells the caller
 * what each did. The first dot fixes the colour, later ones extend, shorten or close the path, and
 * clearCells() then gives what a release would remove. Closing a square sets a flag without adding
 * a cell, so the last dot stays the one the finger left.
 */
#include "games/dot/rules/DotPath.h"

#include <algorithm>

namespace dot {

void DotPath::reset() {
    cells_.clear();
    type_ = 0;
    squareClosed_ = false;
}

DotPath::Step DotPath::enter(const DotBoard& board, DotCell cell) {
    if (!board.inside(cell.row, cell.col) || !isColour(board.code(cell.row, cell.col)))
        return Step::Ignored;
    if (cells_.empty()) {
        cells_.push_back(cell);
        type_ = board.code(cell.row, cell.col);
        return Step::Started;
    }
    // This comes before the link test, so a closed square answers only to its last dot and keeps
    // its cells on reopening.
    if (squareClosed_) {
        if (!(cell == cells_.back())) return Step::Ignored;
        squareClosed_ = false;
        return Step::Reopened;
    }
    if (cell == cells_.back() || !board.linkable(cells_.back(), cell)) return Step::Ignored;
    const auto at = std::find(cells_.begin(), cells_.end(), cell);
    if (at == cells_.end()) {
        cells_.push_back(cell);
        return Step::Linked;
    }
    const auto n = static_cast<std::ptrdiff_t>(cells_.size());
    const auto index = at - cells_.begin();
    if (n >= 2 && index == n - 2) {
        cells_.pop_back();
        return Step::SteppedBack;
    }
    // The loop from the dot through the path's end back to it holds four dots or more.
    if (n >= 4 && index < std::max<std::ptrdiff_t>(n - 3, 1)) {
        squareClosed_ = true;
        return Step::SquareClosed;
    }
    return Step::Ignored;
}

int DotPath::soundIndex() const {
    return std::min(static_cast<int>(cells_.size()), 15);
}

std::vector<DotCell> DotPath::clearCells(const DotBoard& board) const {
    if (squareClosed_) return board.dotsOfType(type_);
    // A single dot yields nothing, so DotPlay::release() refuses it without spending a move.
    if (cells_.size() >= 2) return cells_;
    return {};
}

}  // namespace dot
