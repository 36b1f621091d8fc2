#pragma once
// The play screen of the normal block puzzle: a new game or the kept one resumed, the board and
// trough kept in the model after every move (`bkBoard`, `bkTrough`, `bkScore`), every point
// also counted into `bkTotalScore`. When no waiting piece fits, the board fills up and the
// result screen `BKOver` follows.

#include <optional>

#include "games/block/BKPlayScreen.h"
#include "games/block/rules/BKPlay.h"

namespace block {

class BKGame : public BKPlayScreen {
  public:
    // Null when the set-up fails.
    static BKGame* createScene();

    const BKPlay& play() const override { return *game_; }
    const BKNormalGame& game() const { return *game_; }

  protected:
    void startGame(engine::Size visible) override;
    std::optional<BKDrop> dropPiece(int slot, int column, int row) override;
    void keepCell(int value, int column, int row) override;
    void keepSlot(int type, int slot) override;
    void countDrop(const BKDrop& drop) override;
    void creditPoint() override;
    void fillStarts() override;
    engine::Screen* resultScreen() override;

  private:
    // A new game when `isNew`, else the kept one.
    void startGame(bool isNew, engine::Size visible);
    // The kept game read back; what could not be read is logged and mended in the model.
    BKNormalGame resumeKept();

    std::optional<BKNormalGame> game_;
};

}  // namespace block
