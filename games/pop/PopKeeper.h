#pragma once
// The star-popping fields of the game model as the rules see them, and back: every rules call
// that moves the kept game reads the fields, changes them and writes them at once.

#include "games/pop/rules/PopProgress.h"

namespace shell {
class GameModel;
}

namespace pop {

PopProgress readPopProgress(const shell::GameModel& model);
void writePopProgress(shell::GameModel& model, const PopProgress& progress);

}  // namespace pop
