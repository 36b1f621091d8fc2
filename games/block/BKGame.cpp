/*
 * Runs a normal game on a BKNormalGame and mirrors its board, trough and score into the model, so
 * that a game left halfway can be resumed. The model's isBKContinue picks the path in startGame:
 * cleared means a new game, set means that resumeKept rebuilds the rules from the stored values.
 * The flag is raised when a new game starts and dropped when the final fill begins.
 */
#include "games/block/BKGame.h"

#include "engine/base/Log.h"
#include "engine/core/ScreenRunner.h"
#include "games/block/BKOver.h"
#include "shell/GameModel.h"

namespace block {

BKGame* BKGame::createScene() {
    return engine::create<BKGame>();
}

void BKGame::startGame(engine::Size visible) {
    startGame(!shell::GameModel::shareModel()->isBKContinue, visible);
}

void BKGame::startGame(bool isNew, engine::Size visible) {
    shell::GameModel* model = shell::GameModel::shareModel();
    if (isNew) {
        score = 0;
        model->bkScore = 0;
        model->isBKContinue = true;
        // The stored board is emptied too, or a later resume would bring back blocks of the
        // previous game.
        for (int column = 0; column < kBoardSize; ++column)
            for (int row = 0; row < kBoardSize; ++row) model->save_BKBoard(0, column, row);
        game_.emplace(BKNormalGame::newGame(random_));
        createBlock(visible);
    } else {
        // This has to be judged before resumeKept, which writes freshly drawn pieces back to the
        // model and would make an unreadable trough look readable.
        bool anyReadable = false;
        for (int32_t type : model->get_BKTrough()) anyReadable = anyReadable || isPieceType(type);
        game_.emplace(resumeKept());
        score = game_->score();
        for (BKBoard* cell : boardList)
            if (game_->board().isOccupied(cell->column, cell->row)) cell->addBlockToBoard();
        if (!anyReadable) {
            // No piece could be read back: a fresh trough, placed as one.
            createBlock(visible);
        } else {
            for (int slot = 0; slot < kTroughSize; ++slot) {
                const int type = game_->slotType(slot);
                if (type == kEmptySlot) continue;
                BKNode* piece = putPiece(slot, type, {});
                if (!piece) continue;
                const float w = piece->contentSize().width;
                // a is the gap around each of three pieces of width w: with 1080 units visible and
                // w = 300, a is 60 and the centres fall at 180, 540 and 900. An empty slot keeps
                // its place, so the other pieces do not shift.
                const float a = (visible.width - 3 * w) / 3;
                piece->setPosition(a / 2 + static_cast<float>(slot) * (a + w) + w / 2,
                                   0.2f * visible.height);
            }
        }
    }
    makeScoreLabel(visible);
}

// Hands the rules a copy of the stored values and compares it with what the game would store now;
// each difference is a value that could not be used, and only those are written back.
BKNormalGame BKGame::resumeKept() {
    shell::GameModel* model = shell::GameModel::shareModel();
    BKStoredGame stored;
    const auto board = model->get_BKBoard();
    const auto troughTypes = model->get_BKTrough();
    std::copy(board.begin(), board.end(), stored.bkBoard.begin());
    std::copy(troughTypes.begin(), troughTypes.end(), stored.bkTrough.begin());
    stored.bkScore = model->bkScore;
    BKNormalGame game = BKNormalGame::resume(stored, random_);

    // A damaged kept game: the values that could not be read go back to the model as read.
    const BKStoredGame mended = game.stored();
    for (int k = 0; k < kCellCount; ++k)
        if (stored.bkBoard[k] != mended.bkBoard[k]) {
            engine::logf(engine::LogLevel::Warn, "game",
                         "block: kept board element %d held %d; read as empty", k,
                         stored.bkBoard[k]);
            model->bkBoard[k] = mended.bkBoard[k];
        }
    for (int slot = 0; slot < kTroughSize; ++slot)
        if (stored.bkTrough[slot] != mended.bkTrough[slot]) {
            engine::logf(engine::LogLevel::Warn, "game", "block: kept piece of slot %d was %d; %s",
                         slot, stored.bkTrough[slot],
                         mended.bkTrough[slot] == kEmptySlot ? "read as empty" : "drawn afresh");
            model->save_BKTrough(mended.bkTrough[slot], slot);
        }
    if (stored.bkScore != mended.bkScore) {
        engine::logf(engine::LogLevel::Warn, "game", "block: kept score %d read as %d",
                     stored.bkScore, mended.bkScore);
        model->bkScore = mended.bkScore;
    }
    return game;
}

std::optional<BKDrop> BKGame::dropPiece(int slot, int column, int row) {
    return game_->drop(slot, column, row, random_);
}

void BKGame::keepCell(int value, int column, int row) {
    shell::GameModel::shareModel()->save_BKBoard(value, column, row);
}

void BKGame::keepSlot(int type, int slot) {
    shell::GameModel::shareModel()->save_BKTrough(type, slot);
}

// A normal game has no progress to keep; its points go through creditPoint.
void BKGame::countDrop(const BKDrop& drop) {
    (void)drop;
}

void BKGame::creditPoint() {
    shell::GameModel* model = shell::GameModel::shareModel();
    game_->addPoints(1);
    // The kept score comes from the screen's score, not from game_, so the two counts have to move
    // in step for a resumed game to show the same figure.
    model->bkScore = score;
    model->bkTotalScore += 1;
}

void BKGame::fillStarts() {
    // From here the game cannot be resumed: the title screen hides its continue button and the
    // next BKGame starts a new game.
    shell::GameModel::shareModel()->isBKContinue = false;
}

engine::Screen* BKGame::resultScreen() {
    return BKOver::createScene();
}

}  // namespace block
