#pragma once
// One star of the board: a sprite of its colour's picture that knows its colour and its cell.

#include "engine/core/Sprite.h"

namespace pop {

class PopSprite : public engine::Sprite {
  public:
    // Null when the colour's picture is missing.
    static PopSprite* createSprite(int type);

    // Shows the picture of `type` at the resting scale; the cell is unset until the board
    // places the star. False when the picture is missing.
    virtual bool chessWithType(int type);
    // A new colour; the scale stays.
    void changeType(int type);

    // The scale at rest, so that neighbouring stars touch: 0.95 on a short screen, else 0.82.
    static float restingScale();

    int type = 0;  // colour 1 to 5; 0 once popped
    int column = -1;
    int row = -1;
};

}  // namespace pop
