/*
 * Plays the day's board by leaving the rules to a BKDailyGame and copying its total, progress and
 * points into the shared model, where the result screen reads them. startGame has to run first,
 * since drops, progress and points all dereference the optional game it fills.
 */
#include "games/block/BKDaily.h"

#include "engine/base/Log.h"
#include "games/block/BKDailyOver.h"
#include "shell/GameModel.h"

namespace block {

BKDaily* BKDaily::createScene() {
    return engine::create<BKDaily>();
}

void BKDaily::startGame(engine::Size visible) {
    shell::GameModel* model = shell::GameModel::shareModel();
    score = 0;
    model->bkDailyTotal = 0;
    model->bkDailyProgress = 0;
    // The rules may settle on another board than the one asked for, so the level they report goes
    // back into the model and both name the same board.
    game_.emplace(BKDailyGame::start(model->bkCurrLevel, random_));
    if (game_->level() != model->bkCurrLevel) {
        engine::logf(engine::LogLevel::Warn, "game",
                     "block: daily board %d does not exist; board %d is played", model->bkCurrLevel,
                     game_->level());
        model->bkCurrLevel = game_->level();
    }
    for (BKBoard* cell : boardList) {
        const BKGrid& board = game_->board();
        if (!board.isOccupied(cell->column, cell->row)) continue;
        cell->number = board.number(cell->column, cell->row);
        cell->addBlockToBoard();
        cell->addValueToBoard();
    }
    model->bkDailyTotal = game_->total();
    createBlock(visible);
    makeScoreLabel(visible);
}

std::optional<BKDrop> BKDaily::dropPiece(int slot, int column, int row) {
    return game_->drop(slot, column, row, random_);
}

void BKDaily::countDrop(const BKDrop& drop) {
    (void)drop;
    shell::GameModel::shareModel()->bkDailyProgress = game_->progress();
}

// bkScore is left alone here, because it belongs to the kept normal game.
void BKDaily::creditPoint() {
    game_->addPoints(1);
    shell::GameModel::shareModel()->bkTotalScore += 1;
}

void BKDaily::fillStarts() {
    shell::GameModel* model = shell::GameModel::shareModel();
    // A progress short of the mark leaves the flag as it was.
    if (model->bkDailyProgress >= kDailyComplete) model->isBKDailyComplete = true;
}

engine::Screen* BKDaily::resultScreen() {
    return BKDailyOver::createScene();
}

}  // namespace block
