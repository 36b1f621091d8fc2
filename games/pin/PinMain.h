#pragma once
// The pin circle title screen: the logo (showing the last game's result when it follows one),
// play (labelled with the level to play), home, the leaderboards, the sound switch and the
// level entry. Every fourth game played, the return from it shows an interstitial.

#include "engine/core/Screen.h"

namespace engine {
class ButtonMenu;
class MenuItem;
class Sprite;
}  // namespace engine

namespace pin {

class PinMain : public engine::Screen {
  public:
    static constexpr int kLogoTag = 1;
    static constexpr int kMenuTag = 2;
    static constexpr int kSelectZ = 2;
    static constexpr float kPressedScale = 0.98f;
    static constexpr double kPlaySlideSeconds = 0.25;
    static constexpr const char* kButtonSound = "item3.mp3";

    static PinMain* createScene();

    bool init() override;

    void menuPlayCallback(engine::MenuItem* sender);
    void menuHomeCallback(engine::MenuItem* sender);
    void menuCenterCallback(engine::MenuItem* sender);
    void menuSelectCallback(engine::MenuItem* sender);
    void menuSoundCallback(engine::MenuItem* sender);

    engine::Sprite* logo() const;
    engine::ButtonMenu* menu() const;
};

// A picture of `frame`, or, pressed, the same frame at 0.98.
engine::Sprite* pinButtonPicture(const char* frame, bool pressed);

}  // namespace pin
