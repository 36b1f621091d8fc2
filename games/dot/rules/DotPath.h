#pragma once
// The path a finger draws: orthogonal neighbours of one colour, one dot back shortens it, and
// coming back onto an earlier dot closes a square (a loop of four dots or more), which takes
// every dot of the colour. While a square is closed the path is frozen until the finger comes
// back to its last dot.

#include <vector>

#include "games/dot/rules/DotBoard.h"

namespace dot {

class DotPath {
  public:
    enum class Step { Ignored, Started, Linked, SteppedBack, SquareClosed, Reopened };

    // The finger reached the dot at `cell` (the first dot starts the path).
    Step enter(const DotBoard& board, DotCell cell);
    void reset();

    const std::vector<DotCell>& cells() const { return cells_; }
    bool isSquareClosed() const { return squareClosed_; }
    int type() const { return type_; }
    bool empty() const { return cells_.empty(); }
    // The link sound's number: the dots of the path, at most 15.
    int soundIndex() const;
    // What a release clears: every dot of the colour for a square, the path when it holds two
    // dots or more, else nothing.
    std::vector<DotCell> clearCells(const DotBoard& board) const;

  private:
    std::vector<DotCell> cells_;
    int type_ = 0;
    bool squareClosed_ = false;
};

}  // namespace dot
