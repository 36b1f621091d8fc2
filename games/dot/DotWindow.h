#pragma once
// The dot-linking result window. Won: the score, one to three stars (strictly above 25 % and
// 35 % of the level's scale), the next and replay buttons; the stars, the unlocked level and
// the level in play are stored when it is built. Lost: replay, back to the game list and the
// offer of ten more moves for a rewarded ad.

#include "engine/core/Layer.h"

namespace engine {
class MenuItem;
class Sprite;
}  // namespace engine

namespace dot {

class DotWindow : public engine::ColorLayer {
  public:
    static constexpr double kSlideSeconds = 0.55;
    // Tags of the buttons scripts and tests tap.
    static constexpr int kNextTag = 1;
    static constexpr int kGetTag = 4;

    static DotWindow* create(bool won, int score, int starScale);
    bool isWon() const { return won_; }
    int stars() const { return stars_; }

    // Stores a won level: its best stars, one more unlocked level on a first win, and the
    // next level to play (both kept inside the tables).
    static void storeWin(int stars);

  private:
    bool build(bool won, int score, int starScale);
    void next();
    void replay();
    void back();
    void offer();

    bool won_ = false;
    int stars_ = 0;
};

}  // namespace dot
