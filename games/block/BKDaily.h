#pragma once
// The daily challenge's play screen: the day's pre-filled board (`bkCurrLevel`) with its
// numbered blocks, the daily draw of pieces, and a progress (`bkDailyProgress`) that grows with
// every clearing drop and every hit on a numbered block. Nothing of the game is kept; its
// points count into `bkTotalScore` only. When no waiting piece fits, a progress of 100 or more
// completes the day, the board fills up and `BKDailyOver` follows.

#include <optional>

#include "games/block/BKPlayScreen.h"
#include "games/block/rules/BKPlay.h"

namespace block {

class BKDaily : public BKPlayScreen {
  public:
    // Null when the set-up fails.
    static BKDaily* createScene();

    const BKPlay& play() const override { return *game_; }
    const BKDailyGame& game() const { return *game_; }

  protected:
    void startGame(engine::Size visible) override;
    std::optional<BKDrop> dropPiece(int slot, int column, int row) override;
    void keepCell(int, int, int) override {}
    void keepSlot(int, int) override {}
    void countDrop(const BKDrop& drop) override;
    void creditPoint() override;
    void fillStarts() override;
    engine::Screen* resultScreen() override;

  private:
    std::optional<BKDailyGame> game_;
};

}  // namespace block
