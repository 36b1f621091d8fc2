#pragma once
// The four-in-a-row result overlay, over the play screen at the end of a game: the result's
// title, the winner's disc (two players) or the game's points and the total at the
// difficulty (against the computer), a new game (the run's win counts kept) and the title
// screen. It asks for an interstitial ad.

#include "engine/core/Layer.h"

namespace engine {
class MenuItem;
}

namespace four {

class FourOver : public engine::ColorLayer {
  public:
    static constexpr const char* kMenuName = "overMenu";

    static FourOver* createLayer();
    bool init() override;

    void menuReplayCallback(engine::MenuItem* sender);
    void menuBackCallback(engine::MenuItem* sender);

    int points = 0;  // of the game just ended against the computer: 3 won, 1 drawn, 0 lost
};

}  // namespace four
