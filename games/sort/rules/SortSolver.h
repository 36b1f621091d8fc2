#pragma once
// Solvers under the game's own move rule. States are told apart by their boxes as a multiset
// (the order of boxes does not matter). Both hand back moves that the board's rule has
// accepted one by one from the given board to a solved one.

#include <cstdint>
#include <optional>
#include <vector>

#include "games/sort/rules/SortBoard.h"

namespace sort {

struct SortSolveResult {
    std::optional<std::vector<SortMove>> moves;  // no value: no solution within the limit
    std::int64_t states = 0;                     // distinct states visited
};

// About 20 MB of states at most; every level of the tables needs a few thousand.
inline constexpr std::int64_t kDefaultSolveStates = 200'000;

// Depth-first, most promising move first (finishing a box, then onto a ball of the same
// colour, then into one empty box): quick, not the fewest moves.
SortSolveResult solveSort(const SortBoard& board, std::int64_t maxStates = kDefaultSolveStates);

// Best-first with a lower bound on the moves still needed: the fewest moves. Slower on big
// boards; the level generator measures a level's difficulty with it.
SortSolveResult shortestSortSolution(const SortBoard& board,
                                     std::int64_t maxStates = kDefaultSolveStates);

// A lower bound on the moves a board still needs: every run that does not lie at the bottom of
// its box must move, and of the boxes with one colour at the bottom all but one must empty.
int sortMovesLowerBound(const SortBoard& board);

}  // namespace sort
