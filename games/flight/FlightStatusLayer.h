#pragma once
// The bird game's status layer: the title or the get-ready text, the tap tutorial and the
// back button before the first tap; the running score while playing; and at the end a white
// flash, the game-over text and the score panel sliding up with the score counting up, the
// best score, a medal with a sparkle, a "new" mark and the play, leaderboard and rate
// buttons. It posts every final score to the leaderboard and shows the game's interstitials.

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/core/Layer.h"
#include "games/flight/StatusDelegate.h"

namespace engine {
class ButtonMenu;
class MenuItem;
class Sprite;
}  // namespace engine

namespace flight {

class FlightStatusLayer : public engine::Layer, public StatusDelegate {
  public:
    // Tags of the panel's counted-up score and of the end panel's button container.
    static constexpr int kCountUpTag = 10001;

    static FlightStatusLayer* create();
    bool init() override;

    void onGameStart() override;
    void onGamePlaying(int score) override;
    void onGameEnd(int score, int oldBest) override;
    void showStartStatus() { onGameStart(); }
    // The end sequence without posting the score.
    void showOverStatus(int score, int oldBest);

    void showReadyStatus();
    void loadWhiteSprite();
    void blinkFullScreen();
    void fadeInGameOver();
    void jumpToScorePanel();
    std::string getMedalsName();
    void setBlinkSprite();
    void blinkAction();
    void fadeInRestartBtn();
    void refreshScoreCallback();
    void refreshScoreExecutor(float dt);

    void menuBackCallback(engine::MenuItem* sender);
    void menuRestartCallback(engine::MenuItem* sender);
    void menuScoreCallback(engine::MenuItem* sender);
    void menuRateCallback(engine::MenuItem* sender);

    // --- Reading the layer (tests) --------------------------------------------------
    engine::Node* shownScore() const { return scoreNode; }
    engine::Sprite* panel() const { return scorePanel; }
    engine::ButtonMenu* backButtonMenu() const { return backMenu; }
    int32_t shownBestScore() const { return bestScore; }
    bool newRecord() const { return isNewRecord; }

  private:
    engine::Sprite* blinkSprite = nullptr;
    engine::Node* scoreNode = nullptr;
    engine::Sprite* readyText = nullptr;
    engine::Sprite* tutorialSprite = nullptr;
    engine::Sprite* whiteSprite = nullptr;
    engine::Sprite* scorePanel = nullptr;
    engine::ButtonMenu* backMenu = nullptr;
    int32_t finalScore = 0;
    int32_t bestScore = 0;
    int32_t countUp = 0;
    bool isNewRecord = false;
    engine::Vec2 origin;
    engine::Size visibleSize;
};

}  // namespace flight
