#pragma once
// The four-in-a-row play screen against the computer: the device's user is player 1, the
// computer player 2. The computer's first move (in a game it starts) is a random column;
// every later one comes from the rules' alpha-beta search at the difficulty's depth.

#include "games/four/FourGame.h"

namespace four {

class FourOne : public FourGame {
  public:
    static constexpr double kDropDelay = 0.05;

    static FourOne* createScene();

    void autoFirst(float dt) override;
    void autoChess(float dt) override;
    // Drops the computer's hovering disc.
    void delayDown(float dt);

  protected:
    bool againstComputer() const override { return true; }
};

}  // namespace four
