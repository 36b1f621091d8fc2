#pragma once
// The ball lines title screen (classic and level buttons, home, leaderboard and sound) and
// the classic difficulty screen (easy, medium, hard and continue). Neither keeps state of its
// own: the model's continue flags decide whether a mode resumes or starts.

#include "engine/core/Screen.h"
#include "engine/ui/MenuItem.h"

namespace lines {

class VelmoMenu : public engine::Screen {
  public:
    static VelmoMenu* createScene();
    bool init() override;

    void menuClassCallback(engine::MenuItem* sender);
    void menuLevelCallback(engine::MenuItem* sender);
    void menuHomeCallback(engine::MenuItem* sender);
    void menuCenterCallback(engine::MenuItem* sender);
    void menuSoundCallback(engine::MenuItem* sender);
};

class VelmoDifficulty : public engine::Screen {
  public:
    static VelmoDifficulty* createScene();
    bool init() override;

    void menuBackCallback(engine::MenuItem* sender);
    void menuEasyCallback(engine::MenuItem* sender);
    void menuMediumCallback(engine::MenuItem* sender);
    void menuHardCallback(engine::MenuItem* sender);
    void menuContinueCallback(engine::MenuItem* sender);

  private:
    // Sets the difficulty and starts a new classic game.
    void startClassic(int gameLevel, int eliminate, int chessType);
};

// Where a screen title sits: its own height plus 128 units below the top.
float titleY(const engine::Node* title);

}  // namespace lines
