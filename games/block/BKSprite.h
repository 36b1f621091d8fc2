#pragma once
// One cell picture of the block puzzle: "bk_1.png" a cell of a waiting piece, "bk_2.png" a cell
// of the dragged copy, "bk_3.png" a block on the board ("bk_4.png" is its flash while it
// clears).

#include <cstdint>

#include "engine/core/Sprite.h"

namespace block {

class BKSprite : public engine::Sprite {
  public:
    static constexpr int kTroughCell = 1;
    static constexpr int kCopyCell = 2;
    static constexpr int kBlock = 3;
    static constexpr const char* kFlashFrame = "bk_4.png";

    // Null when the picture is missing.
    static BKSprite* createSprite(int picture);
    virtual bool initWithSprite(int picture);

    // Set for the cells of a waiting piece: the mask cell it shows.
    int32_t maskColumn = 0;
    int32_t maskRow = 0;
};

}  // namespace block
