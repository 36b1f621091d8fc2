#pragma once
// The four-in-a-row title screen: one player (against the computer), two players, the
// settings panel and the way back to the game list. Opening it starts a new run: player 1
// starts (unless the settings say player 2) and both win counts are 0.

#include "engine/core/Screen.h"

namespace engine {
class MenuItem;
}

namespace four {

class FourMain : public engine::Screen {
  public:
    static constexpr const char* kMenuName = "mainMenu";
    static constexpr int kPanelZ = 99;

    static FourMain* createScene();
    bool init() override;

    void menuOneCallback(engine::MenuItem* sender);
    void menuTwoCallback(engine::MenuItem* sender);
    void menuOptionsCallback(engine::MenuItem* sender);
    void menuBackCallback(engine::MenuItem* sender);
};

}  // namespace four
