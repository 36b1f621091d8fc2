#pragma once
// The kept game written through to the settings store as it changes, so that a run that ends
// without going to the background first (killed, crashed) still resumes the last placement.
// The model's fields stay the values the screen works with; this only copies them to the
// store under their own keys, in one batch per call.

#include "games/hex/rules/HexPlay.h"

namespace shell {
class GameModel;
}

namespace hex {

// Every kept value: the new-game flag, the board, the trough, the score and the high score.
void keepWholeGame(shell::GameModel& model);
// The cells a placement filled and freed and the slot it refilled.
void keepPlacement(shell::GameModel& model, const HexPlacement& placement);
// The score and the high score.
void keepScore(shell::GameModel& model);
// Whether the next visit starts a new game.
void keepNewGameFlag(shell::GameModel& model);

}  // namespace hex
