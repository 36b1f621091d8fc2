#pragma once
// The star-popping stage screen that the game list opens: the stage, its target and the
// score over the board, the start banner, and the stage end (the end banner, the leftovers
// popped one every 0.06 s, the bonus flying to the score), then the next stage at once or,
// below the target, the failed overlay with its paid retry.

#include <vector>

#include "games/pop/PopGame.h"

namespace pop {

class PopTarget : public PopGame {
  public:
    static constexpr double kStartDelay = 0.5;
    static constexpr double kBannerInSeconds = 0.25;
    static constexpr double kBannerHoldSeconds = 1.0;
    static constexpr double kEndInSeconds = 0.75;
    static constexpr double kEndOutSeconds = 0.85;
    static constexpr double kBonusFlightSeconds = 0.65;
    static constexpr double kClearDelay = 0.4;

    // Null when the set-up fails.
    static PopTarget* createScene();

    bool init() override;

    void gameInfo(engine::Size size);
    void startAction(engine::Size size);
    void continueGame() override;
    void saveGame() override;
    void scoreAction() override;
    void isEndGame() override;

    void overAction();
    void dispelLeftStar(float seconds);
    void deleteOverLabel();
    void toNextStage();

    // --- Read by tests -------------------------------------------------------------------
    int shownScore() const { return score; }
    engine::TextLabel* scoreText() const { return scoreLabel; }
    bool ending() const { return stageEnding; }
    double startDelay() const { return delay; }

  private:
    int score = 0;
    int leftoverIndex = -1;
    bool stageEnding = false;
    double delay = 0;
    std::vector<PopSprite*> leftovers;
    engine::TextLabel* scoreLabel = nullptr;
    engine::TextLabel* overLabel = nullptr;
};

}  // namespace pop
