#pragma once
// The first screen of the sliding puzzle: six board sizes, 3 x 3 to 8 x 8, and the way back
// to the game list. A size button keeps the size in the model and opens the play screen.

#include "engine/core/Screen.h"

namespace engine {
class MenuItem;
}

namespace slide {

class MenuScene : public engine::Screen {
  public:
    // Null when the set-up fails.
    static MenuScene* createScene();

    bool init() override;

    void menuPlayCallback3(engine::MenuItem* sender);
    void menuPlayCallback4(engine::MenuItem* sender);
    void menuPlayCallback5(engine::MenuItem* sender);
    void menuPlayCallback6(engine::MenuItem* sender);
    void menuPlayCallback7(engine::MenuItem* sender);
    void menuPlayCallback8(engine::MenuItem* sender);
    void menuBackCallback(engine::MenuItem* sender);

  private:
    void play(int size);
};

}  // namespace slide
