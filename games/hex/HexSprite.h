#pragma once
// One hexagon picture: a hexagon of a piece (picture 2), or the white frame behind a hexagon
// of the dragged copy (picture 3), in the colour of a piece type.

#include "engine/core/Sprite.h"

namespace hex {

class HexSprite : public engine::Sprite {
  public:
    static constexpr int kHexagon = 2;
    static constexpr int kDragFrame = 3;

    // Null when the picture is missing.
    static HexSprite* createSprite(int picture, int type);

    // Shows "hex_<picture>.png" in the colour of `type` (white for a value that is not a
    // piece type). False when the frame is missing.
    virtual bool initWithSprite(int picture, int type);
};

// The platform colour of a piece type; white for a value that is not one.
engine::Color pieceColor(int type);

}  // namespace hex
