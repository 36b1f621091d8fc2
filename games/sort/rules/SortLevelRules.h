#pragma once
// What every ball sort level must be: the rules the level generator builds to and the tests
// hold the tables to.

#include <string>
#include <vector>

#include "games/sort/rules/SortBoard.h"

namespace sort {

// The boxes below this index are the only ones the colour tables can fill.
inline constexpr int kTableBoxes = 12;

// Boxes that start with balls for a level of `boxCount` boxes (from the third level on: every
// filled box holds four balls, one colour per filled box, the last two or three boxes empty);
// -1 for a box count without a board layout.
int filledBoxesFor(int boxCount);

// Every way `board` (a level's start) breaks the rules: four balls of each colour present,
// colours 1 .. 13, filled boxes first, no balls beyond the table boxes, no box finished at the
// start, and for `level` >= 2 the filled-box count of its box count with every one full.
std::vector<std::string> sortLevelFaults(const SortBoard& board, int level);

}  // namespace sort
