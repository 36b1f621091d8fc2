/*
 * Adds up results over a run of games and picks who starts the next one. Both counting calls bring
 * the level into range and subtract 1 to index the arrays, so a game's start and end must be given
 * the same level for its counts to land in one slot.
 */
#include "games/four/rules/FourTotals.h"

#include <algorithm>

namespace four {

int validLevel(int level) {
    return std::clamp(level, 1, kLevels);
}

int firstStartPlayer(int fourFirst) {
    return fourFirst == 2 ? 2 : 1;
}

int nextStartPlayer(int fourFirst, int startPlayer) {
    const int player = validStartPlayer(startPlayer);
    // The starter was made 1 or 2 first, so the swap stays in range: an unset 0 counts as 1 and
    // becomes 2.
    return fourFirst == 3 ? 3 - player : player;
}

void FourTotals::gameStarted(bool againstComputer, int level) {
    if (againstComputer) ++played[validLevel(level) - 1];
}

void FourTotals::gameEnded(FourResult result, bool againstComputer, int level) {
    const int index = validLevel(level) - 1;
    switch (result) {
        case FourResult::Player1Won:
            ++playerWins1;
            if (againstComputer) {
                ++won[index];
                totalScore[index] += kWinPoints;
            }
            break;
        case FourResult::Player2Won:
            ++playerWins2;
            break;
        case FourResult::Draw:
            ++playerWins1;
            ++playerWins2;
            if (againstComputer) {
                ++draw[index];
                totalScore[index] += kDrawPoints;
            }
            break;
        case FourResult::None:
            break;
    }
}

std::ostream& operator<<(std::ostream& out, const FourTotals& totals) {
    out << "wins " << totals.playerWins1 << ":" << totals.playerWins2;
    for (int k = 0; k < kLevels; ++k) {
        out << ", level " << k + 1 << " played " << totals.played[k] << " won " << totals.won[k]
            << " drawn " << totals.draw[k] << " points " << totals.totalScore[k];
    }
    return out;
}

}  // namespace four
