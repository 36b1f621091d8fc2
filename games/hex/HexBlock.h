#pragma once
// A waiting piece in the trough: an invisible picture whose box is where a touch picks it,
// carrying the piece's hexagons at a small scale on the board's own geometry.

#include <cstdint>

#include "engine/core/Sprite.h"

namespace hex {

class HexBlock : public engine::Sprite {
  public:
    static constexpr float kHexagonScale = 0.48f;

    // Null when the picture is missing.
    static HexBlock* createBlock(int type);

    // The piece of `type` with its hexagons. False when the piece's picture is missing.
    virtual bool initWithBlockType(int type);

    int32_t blockType = 0;
    int32_t troughIndex = 0;
    bool canPlace = true;
};

}  // namespace hex
