#pragma once
// The computer player (player 2): a fixed-depth alpha-beta search over the board, scored at
// its horizon by a count of each player's open lines. Deterministic for a board and a level;
// only the first move of a game the computer starts is random.

#include <cstdint>
#include <functional>
#include <ostream>

#include "games/four/rules/FourGrid.h"

namespace four {

inline constexpr int kSearchWindow = 10000000;
inline constexpr int kWinScore = 10000;  // times the plies left when the win is found
inline constexpr int kFullBoardScore = 2500;

// The patterns one player's discs make, as the evaluation counts them.
struct FourPatterns {
    int fours = 0;
    int threes = 0;
    int twos = 0;
    int bothPlayable = 0;  // threes whose two completing cells are both playable
    int onePlayable = 0;   // threes with exactly one playable completing cell
    int score() const {
        return 10000 * fours + 32 * threes + 6 * twos + 128 * bothPlayable - 24 * onePlayable;
    }
    bool operator==(const FourPatterns&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FourPatterns& patterns);

FourPatterns countPatterns(const FourGrid& grid, int player);
inline int evaluate(const FourGrid& grid, int player) {
    return countPatterns(grid, player).score();
}

// Plies searched at a difficulty (1..3, others brought into range): 3, 4 or 5.
int searchDepth(int level);

struct FourChoice {
    int column = 0;
    int value = 0;  // the search's score of the position for the computer
    bool operator==(const FourChoice&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FourChoice& choice);

// The computer's move on a board with room: columns tried right to left, and among equal
// scores the rightmost kept. A board without room gives column 0 and the window's floor.
FourChoice chooseColumn(const FourGrid& grid, int level);

// The first move of a game the computer starts: a random column, no search.
int firstColumn(const std::function<uint32_t()>& random);

}  // namespace four
