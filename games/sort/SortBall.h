#pragma once
// A ball of the ball sort board: the picture of its colour, scaled for the level's box
// count. The screen moves it with timed actions; `stopMotion` ends whatever it is doing, so
// that a ball placed anew is never carried off by an older animation.

#include <cstdint>

#include "engine/core/Sprite.h"

namespace sort {

class SortBall : public engine::Sprite {
  public:
    // Null when there is no picture for the colour.
    static SortBall* createSprite(int colour);
    // Shows "sort_ball<colour>.png" at the scale of the model's level and keeps the ball size
    // in the model.
    virtual bool initWithSprite(int colour);

    // Stops its running actions; a drop back into its box counts as over.
    void stopMotion();

    int32_t ballColour = 0;
    // Dropping back into its own box (not part of a move).
    bool isDroppingBack = false;
};

// The scale of boxes and balls for the model's level and screen.
float sortModelPieceScale();

}  // namespace sort
