/*
 * Makes the computer's moves: picks a column, finds its landing cell, records column and row,
 * hangs a disc above and drops it. `autoFirst` drops at once, while `autoChess` leaves the drop to
 * `delayDown` a moment later. Each step acts only in the `ComputerToMove` phase.
 */
#include "games/four/FourOne.h"

#include "engine/core/Scheduler.h"
#include "engine/system/Random.h"
#include "games/four/rules/FourComputer.h"
#include "shell/GameModel.h"

namespace four {

FourOne* FourOne::createScene() {
    return engine::create<FourOne>();
}

void FourOne::autoFirst(float dt) {
    (void)dt;
    if (phase_ != Phase::ComputerToMove) return;
    selectedColumn = firstColumn([] { return engine::random::u32(); });
    FourBoard* cell = landingCell(selectedColumn);
    if (!cell) return;
    dropRow = cell->row;
    resetChess(hoverPoint(selectedColumn));
    chessDown(cell->position());
}

void FourOne::autoChess(float dt) {
    (void)dt;
    if (phase_ != Phase::ComputerToMove) return;
    bestColumn = chooseColumn(match().grid(), shell::GameModel::shareModel()->fourLevel).column;
    FourBoard* cell = landingCell(bestColumn);
    if (!cell) return;
    selectedColumn = bestColumn;
    dropRow = cell->row;
    resetChess(hoverPoint(selectedColumn));
    engine::Scheduler::instance().after(this, &FourOne::delayDown, kDropDelay);
}

void FourOne::delayDown(float dt) {
    (void)dt;
    // The phase may have changed during the delay, so it is tested again and the landing cell is
    // looked up afresh.
    if (phase_ != Phase::ComputerToMove || selectedColumn < 0) return;
    if (FourBoard* cell = landingCell(selectedColumn)) chessDown(cell->position());
}

}  // namespace four
