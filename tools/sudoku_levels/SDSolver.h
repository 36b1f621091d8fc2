#pragma once
// Sudoku grids in map order (index = 9 * y + x, y from the top; 0 an empty cell), the exact
// solver that counts solutions (the uniqueness proof of every map), and the logical solver
// that rates a puzzle by the techniques it needs.

#include <array>
#include <cstdint>
#include <optional>

namespace sudoku {

using SDGrid = std::array<std::uint8_t, 81>;

// The number of solutions of `puzzle`, counting no further than `limit`; `first` receives the
// first one found. A grid whose givens already repeat has none.
int countSDSolutions(const SDGrid& puzzle, int limit = 2, SDGrid* first = nullptr);

// Every row, column and box of a full grid holds 1..9 once.
bool isCompleteSDGrid(const SDGrid& grid);

// The difficulty of a puzzle with one solution, by the easiest set of techniques that solves
// it without guessing:
//   1: naked and hidden singles;
//   2: + naked and hidden pairs, pointing (a box's candidates of a digit on one line);
//   3: + naked and hidden triples, box-line (a line's candidates of a digit in one box);
//   4: none of these suffices.
int rateSDPuzzle(const SDGrid& puzzle);

int countSDGivens(const SDGrid& puzzle);

}  // namespace sudoku
