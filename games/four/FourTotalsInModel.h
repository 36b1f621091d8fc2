#pragma once
// The run's totals live in the shared model (the screens and overlays read them there); the
// rules' `FourTotals` decides how a game's start and end change them.

#include "games/four/rules/FourMatch.h"
#include "games/four/rules/FourTotals.h"

namespace shell {
class GameModel;
}

namespace four {

FourTotals totalsIn(const shell::GameModel& model);
void storeTotals(shell::GameModel& model, const FourTotals& totals);

// A play screen was set up / a game ended, at the model's difficulty.
void addGameStart(shell::GameModel& model, bool againstComputer);
void addGameEnd(shell::GameModel& model, FourResult result, bool againstComputer);

// The total points at the model's difficulty.
int totalPoints(const shell::GameModel& model);

}  // namespace four
