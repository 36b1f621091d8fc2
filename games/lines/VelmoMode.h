#pragma once
// The level mode's play screen: the classic board engine with seven colours and lines of
// five, its own kept board, the level's target above the board (a score, balls of one or two
// colours, or both), a win test after every clearing and hammer blow, the stars of a win and
// the levels it opens.

#include <optional>

#include "games/lines/VelmoGame.h"
#include "games/lines/rules/VelmoLevel.h"

namespace lines {

class VelmoMode : public VelmoGame {
  public:
    static VelmoMode* createScene();

    bool isClassic() const override { return false; }
    void initGameInfo() override;
    void saveScore(int value) override;
    void saveBoard(int colour, int x, int y) override;
    void saveTrough(int colour, int slot) override;
    void saveContinue(bool flag) override;
    int getBoard(int x, int y) override;
    void saveChessCount(int colour, int count) override;
    void gameWin() override;
    void gameOver() override;
    void scoreClearing(const VelmoClearing& clearing) override;
    void scoreHammer(int colour) override;
    bool isContinue() const override;
    std::span<const int32_t> keptBoard() const override;
    std::span<const int32_t> keptTrough() const override;
    VelmoRules playRules() const override;
    void startFresh() override;
    VelmoGrid presetBalls() const override;

    bool isWon() const { return play_ && play_->isWon(); }
    // A win with `stars`: the progress the model keeps.
    void unLockLevel(int scene, int level, int stars);

    // --- Read by tests ---------------------------------------------------------------------
    const VelmoLevelPlay& play() const { return *play_; }
    int scene() const { return scene_; }
    int level() const { return level_; }

  private:
    void showCounts();

    int scene_ = 0;
    int level_ = 0;
    std::optional<VelmoLevelPlay> play_;
};

}  // namespace lines
