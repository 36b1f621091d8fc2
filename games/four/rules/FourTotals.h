#pragma once
// The totals of a run of games (never stored): the run's win counts of both players, shown on
// the play screen, and per difficulty of the games against the computer the games played, won
// and drawn and the points (3 a win, 1 a draw, 0 a loss). Also who starts the next game.

#include <array>
#include <ostream>

#include "games/four/rules/FourMatch.h"

namespace four {

inline constexpr int kLevels = 3;  // 1 easy, 2 medium, 3 hard
inline constexpr int kWinPoints = 3;
inline constexpr int kDrawPoints = 1;

// A difficulty outside 1..3 (a damaged store) is taken as the nearest one, so the totals are
// never indexed past their ends.
int validLevel(int level);

// Who starts: fourFirst 1 or 3 (alternating, beginning with player 1) gives 1, 2 gives 2.
int firstStartPlayer(int fourFirst);
// The starter of the next game from an overlay: swapped only when the starter alternates.
int nextStartPlayer(int fourFirst, int startPlayer);

struct FourTotals {
    int playerWins1 = 0;
    int playerWins2 = 0;
    std::array<int, kLevels> played{};
    std::array<int, kLevels> won{};
    std::array<int, kLevels> draw{};
    std::array<int, kLevels> totalScore{};

    // A play screen was set up: a game against the computer counts as played.
    void gameStarted(bool againstComputer, int level);
    // The game ended: a draw adds one to both players' wins; a computer win changes no
    // per-difficulty count.
    void gameEnded(FourResult result, bool againstComputer, int level);
    // A new run (the title screen, or a new game from the pause overlay).
    void resetRunWins() { playerWins1 = playerWins2 = 0; }

    bool operator==(const FourTotals&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FourTotals& totals);

}  // namespace four
