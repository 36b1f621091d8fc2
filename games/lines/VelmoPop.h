#pragma once
// The result overlay of both ball lines modes: a turning shine with the outcome, the score
// (and the high score of the classic difficulty, or the stars of a level, lit one after
// another), and back, replay and, after a won level, next. Its buttons replace the screen; it
// is never closed. An interstitial ad follows half a second after it comes up.

#include <array>

#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"
#include "engine/ui/MenuItem.h"

namespace lines {

class VelmoPop : public engine::ColorLayer {
  public:
    static VelmoPop* createLayer();
    bool init() override;

    void popCompleted(engine::Size visible);
    void popFailed(engine::Size visible);
    // Lights the next star; the next one follows while the stars won are not all lit.
    void starAction();

    void menuBackCallback(engine::MenuItem* sender);
    void menuReplayCallback(engine::MenuItem* sender);
    void menuNextCallback(engine::MenuItem* sender);

    // --- Read by tests ---------------------------------------------------------------------
    engine::Sprite* star(int k) const { return stars_[static_cast<size_t>(k)]; }
    int litStars() const { return starIndex_; }

  private:
    // The shine and the outcome picture; the outcome picture's centre.
    engine::Vec2 addTitle(engine::Size visible, const char* shine, const char* title);
    // The three unlit stars under the outcome picture; the middle star's centre.
    engine::Vec2 addStars(engine::Size visible, engine::Vec2 title);
    // A caption picture `below` units under `at` with its number under it; the number's centre.
    engine::Vec2 addNumber(const char* caption, engine::Vec2 at, float below, int value);
    void addButtons(bool withNext);

    std::array<engine::Sprite*, 3> stars_{};
    int starIndex_ = 0;
    float titleHeight_ = 0;
};

}  // namespace lines
