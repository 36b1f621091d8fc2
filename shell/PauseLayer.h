#pragma once
// The pause overlay of the hexagon puzzle (mode 1) and the ball sort puzzle (mode 2): resume,
// replay, back to the game list and a sound switch over a dim backdrop, with a short pop-in.
//
// The opener disables its own button menu and sets its paused flag, makes the overlay, sets
// `mode` and adds it to its play screen at z-order 999. Resume enables the opener's menu again
// (the child tagged 1 in mode 2, named "HEX_GAME" in mode 1) and clears the paused flag: the
// model's `isSortPaused` in mode 2, the screen's own through `PausedScreen` in mode 1.

#include <cstdint>

#include "engine/base/Counted.h"
#include "engine/core/Action.h"
#include "engine/core/Layer.h"

namespace engine {
class ButtonMenu;
class MenuItem;
}  // namespace engine

namespace shell {

// A play screen whose paused flag the overlay's resume clears (the hexagon game).
class PausedScreen {
  public:
    virtual ~PausedScreen() = default;
    virtual void clearPaused() = 0;
};

class PauseLayer : public engine::ColorLayer {
  public:
    enum Mode : int32_t { kModeHex = 1, kModeSort = 2 };
    static constexpr int kZOrder = 999;
    static constexpr uint8_t kBackdropOpacity = 185;

    static PauseLayer* createLayer();
    bool init() override;

    // The pop-in the set-up runs on the menu: to full size in 0.25 s, then a little wobble.
    engine::Strong<engine::Action> showAction();

    void menuResumeCallback(engine::MenuItem* sender);
    void menuReplayCallback(engine::MenuItem* sender);
    void menuBackCallback(engine::MenuItem* sender);
    void menuSoundCallback(engine::MenuItem* sender);

    engine::ButtonMenu* menu() const { return menu_; }

    int32_t mode = 0;

  private:
    engine::ButtonMenu* menu_ = nullptr;
};

}  // namespace shell
