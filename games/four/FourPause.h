#pragma once
// The four-in-a-row pause overlay over the play screen: a new game (both win counts back to
// 0, and the starter swapped when it alternates), the title screen, or back to the game.

#include "engine/core/Layer.h"

namespace engine {
class MenuItem;
}

namespace four {

class FourPause : public engine::ColorLayer {
  public:
    static constexpr const char* kMenuName = "pauseMenu";

    static FourPause* createLayer();
    bool init() override;

    void menuReplayCallback(engine::MenuItem* sender);
    void menuBackCallback(engine::MenuItem* sender);
    void menuResumeCallback(engine::MenuItem* sender);
};

// A new play screen of the model's mode through the fade; `resetWins` starts a new run of
// win counts. The starter swaps first when it alternates.
void startNextGame(bool resetWins);
// The title screen through the fade.
void showFourTitle();

}  // namespace four
