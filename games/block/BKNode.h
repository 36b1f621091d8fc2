#pragma once
// A piece waiting in the trough below the board: an invisible picture whose box is the area a
// touch picks it by, with its cells ("bk_1.png") laid out on the 5 by 5 grid of its mask
// against the box's bottom-right corner, mask row 0 at the top.

#include <cstdint>

#include "engine/core/RefList.h"
#include "engine/core/Sprite.h"
#include "games/block/BKSprite.h"

namespace block {

class BKNode : public engine::Sprite {
  public:
    static constexpr uint8_t kFitOpacity = 255;
    static constexpr uint8_t kNoFitOpacity = 150;

    // Null when a picture is missing.
    static BKNode* createNode(int type);
    virtual bool initWithBlockType(int type);

    // The cells show full (a piece that fits) or faint (one that does not).
    void blockCanTouch(int opacity);

    engine::RefList<BKSprite> cellSprites;  // in mask reading order
    bool isMovable = true;                  // it fits somewhere and may be picked up
    int32_t blockType = 0;
    int32_t slot = 0;  // its place in the trough, 0 to 2
};

}  // namespace block
