#pragma once
// The star-popping result screen after giving up a failed stage: the stage that failed and
// the game's final score, posted to the game's leaderboard; back to the game list, a new
// game, the leaderboards and the sound switch.

#include "engine/core/Screen.h"

namespace engine {
class ButtonMenu;
class ImageButton;
class MenuItem;
class TextLabel;
}  // namespace engine

namespace pop {

class PopOver : public engine::Screen {
  public:
    static PopOver* createScene();

    bool init() override;
    void targetOver();

    void menuBackCallback(engine::MenuItem* sender);
    void menuReplayCallback(engine::MenuItem* sender);
    void menuCenterCallback(engine::MenuItem* sender);
    void menuSoundCallback(engine::MenuItem* sender);

    engine::TextLabel* scoreText() const { return scoreLabel; }
    engine::TextLabel* stageText() const { return stageLabel; }

  private:
    engine::TextLabel* scoreLabel = nullptr;
    engine::TextLabel* stageLabel = nullptr;
    engine::ButtonMenu* menu = nullptr;
    engine::ImageButton* soundButton = nullptr;
    bool leaving_ = false;
};

}  // namespace pop
