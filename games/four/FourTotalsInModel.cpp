/*
 * Carries the totals between the shared model and the rules: a game's start or end reads them all,
 * lets FourTotals change them and writes them all back.
 */
#include "games/four/FourTotalsInModel.h"

#include "shell/GameModel.h"

namespace four {

FourTotals totalsIn(const shell::GameModel& model) {
    FourTotals totals;
    totals.playerWins1 = model.fourPlayerWins1;
    totals.playerWins2 = model.fourPlayerWins2;
    for (int k = 0; k < kLevels; ++k) {
        totals.played[k] = model.getFourPlayed(k);
        totals.won[k] = model.getFourWon(k);
        totals.draw[k] = model.getFourDraw(k);
        totals.totalScore[k] = model.getFourTotalScore(k);
    }
    return totals;
}

void storeTotals(shell::GameModel& model, const FourTotals& totals) {
    model.fourPlayerWins1 = totals.playerWins1;
    model.fourPlayerWins2 = totals.playerWins2;
    for (int k = 0; k < kLevels; ++k) {
        // The value goes first and the level index second, the index running from 0.
        model.saveFourPlayed(totals.played[k], k);
        model.saveFourWon(totals.won[k], k);
        model.saveFourDraw(totals.draw[k], k);
        model.saveFourTotalScore(totals.totalScore[k], k);
    }
}

void addGameStart(shell::GameModel& model, bool againstComputer) {
    FourTotals totals = totalsIn(model);
    totals.gameStarted(againstComputer, model.fourLevel);
    // Every level is written back, so anything that changes the model's totals between the read
    // and this line is lost.
    storeTotals(model, totals);
}

void addGameEnd(shell::GameModel& model, FourResult result, bool againstComputer) {
    FourTotals totals = totalsIn(model);
    totals.gameEnded(result, againstComputer, model.fourLevel);
    storeTotals(model, totals);
}

int totalPoints(const shell::GameModel& model) {
    // Levels count from 1 and the stored totals from 0, so valid level 2 reads entry 1.
    return model.getFourTotalScore(validLevel(model.fourLevel) - 1);
}

}  // namespace four
