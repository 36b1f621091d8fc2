#pragma once
// A solver for boards of every size: it places the tiles row by row from the top, the last two
// rows column by column from the left, and finishes the 2 x 2 corner. Each placement is a
// breadth-first search over the positions of the one to three tiles being placed and of the
// hole, inside the cells not yet finished, so it never depends on hand-written special cases.

#include <optional>
#include <vector>

#include "games/slide/rules/SlideBoard.h"

namespace slide {

// Taps that solve `board` when made in order, each a legal tap on the board as the earlier
// ones leave it; steps in one direction are merged into one tap on a run. Empty for a solved
// board; no value for a board that cannot be solved.
std::optional<std::vector<Cell>> solveSlide(const SlideBoard& board);

}  // namespace slide
