#pragma once
// The solitaire title screen, the first screen of the game: the fan of cards and the logo,
// and the play, options and back buttons. Options opens the settings panel over it.

#include "engine/core/Screen.h"

namespace engine {
class ButtonMenu;
class MenuItem;
}  // namespace engine

namespace solitaire {

class SolitaireMain : public engine::Screen {
  public:
    static constexpr const char* kMenuName = "mainMenu";
    static constexpr double kPlayFadeSeconds = 0.5;
    static constexpr int kPanelZ = 99;

    static SolitaireMain* createScene();

    bool init() override;

    void menuPlayCallback(engine::MenuItem* sender);
    void menuOptionsCallback(engine::MenuItem* sender);
    void menuBackCallback(engine::MenuItem* sender);

    engine::ButtonMenu* buttonMenu() const;
};

}  // namespace solitaire
