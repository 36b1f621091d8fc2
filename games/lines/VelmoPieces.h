#pragma once
// The ball lines pieces: a ball (`VelmoChess`), an invisible hit cell (`VelmoBoard`) and the
// ripple on a walk's destination (`VelmoWave`); and the small helpers every ball lines screen
// shares (buttons with their breathing, corner places, the fade between screens).

#include "engine/core/Action.h"
#include "engine/core/Screen.h"
#include "engine/core/Sprite.h"
#include "engine/ui/MenuItem.h"

namespace lines {

class VelmoChess : public engine::Sprite {
  public:
    // Null when the colour has no picture (colours 1 to 7).
    static VelmoChess* create(int colour);
    virtual bool chessWithType(int colour);

    void changeType(int colour);
    int getChessType() const { return colour_; }
    // Pulses while selected.
    void selectAction();
    // Stops the pulse and takes the resting scale again.
    void rest();
    // The removal frames, then the ball leaves the screen.
    void eliminateAction();

    // 0.8 on a short screen, 0.72 otherwise.
    static float restingScale();

  private:
    int colour_ = -1;
};

class VelmoBoard : public engine::Sprite {
  public:
    static VelmoBoard* create();
    virtual bool initBoard();
    int column = -1;
    int row = -1;
};

class VelmoWave : public engine::Sprite {
  public:
    static VelmoWave* create();
    virtual bool initWithWave();
    void waveAction();
};

// --- Shared by the screens ----------------------------------------------------------------

bool isShortScreen();
void playEffect(const char* file);
// Scale to 0.77 wide, then to 0.77 high, a second each, forever (from the 0.8 button scale).
engine::Strong<engine::Action> menuAction();
// An image button of sheet frames at scale 0.8; `pressed` and `disabled` may be null.
engine::ImageButton* velmoButton(const char* normal, const char* pressed, const char* disabled,
                                 engine::MenuItem::Callback callback, bool breathing);
// Where a button's centre goes for its edges to sit on a corner of the visible area.
engine::Vec2 topLeftCorner(const engine::MenuItem* button);
engine::Vec2 topRightCorner(const engine::MenuItem* button);
// Replaces the running screen through the game's 0.5 s fade (nothing when `next` is null).
void fadeTo(engine::Screen* next);
// The title, difficulty, level map and pause screens' background, centred.
void addBackground(engine::Node* screen);

}  // namespace lines
