#pragma once
// A box of the ball sort board: the tube picture, scaled for the level's box count.

#include <cstdint>

#include "engine/core/Sprite.h"

namespace sort {

class SortBox : public engine::Sprite {
  public:
    // Null when the picture is missing.
    static SortBox* createSprite();
    // Shows "sort_box.png" at the scale of the model's level.
    virtual bool initWithSprite();

    int32_t boxIndex = 0;
};

}  // namespace sort
