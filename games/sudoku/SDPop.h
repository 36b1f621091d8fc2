#pragma once
// The sudoku pause panel (`popPause`: home, replay, rate, sound, marking, close) and
// completed panel (`popCompleted`: this game's time, the best time, home, replay, next), one
// dimmed overlay class added over the play screen at z-order 99.

#include "engine/core/Layer.h"

namespace engine {
class MenuItem;
}

namespace sudoku {

class SDGame;

class SDPop : public engine::ColorLayer {
  public:
    static constexpr int kModePause = 0;
    static constexpr int kModeCompleted = 1;

    static SDPop* create();
    static SDPop* createLayer() { return create(); }
    bool init() override;

    void popPause();
    void popCompleted();

    void menuBackCallback(engine::MenuItem* sender);
    void menuReplayCallback(engine::MenuItem* sender);
    void menuReviewCallback(engine::MenuItem* sender);
    void menuSoundCallback(engine::MenuItem* sender);
    void menuMarkCallback(engine::MenuItem* sender);
    void menuResumeCallback(engine::MenuItem* sender);
    void menuNextCallback(engine::MenuItem* sender);

    int overlayMode = kModePause;

  private:
    SDGame* game() const;
    // The title above the separator at `lineY`.
    void addTitle(const char* key, float lineY);
};

// Replaces the running screen with a new play screen of `sdCurrLevel` through a fade; when
// that level cannot be set up the player stays where they are and `sdCurrLevel` goes back to
// `previousLevel`.
bool replaceWithSDGame(int previousLevel);

}  // namespace sudoku
