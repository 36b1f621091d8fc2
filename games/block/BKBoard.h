#pragma once
// One cell of the 9 by 9 board: empty, or holding a block ("bk_3.png") that may carry a number,
// the hits it still takes before it turns into a plain block. A cell under a dragged copy that
// would land whole is marked and tinted grey.
//
// The cell shows what the rules decided; it writes nothing to the model (the play screens keep
// the stored game).

#include <cstdint>

#include "engine/core/Sprite.h"
#include "games/block/BKSprite.h"

namespace engine {
class TextLabel;
}

namespace block {

class BKBoard : public engine::Sprite {
  public:
    static constexpr engine::Color kSelectedTint{135, 135, 135};
    static constexpr const char* kNumberFont = "tahoma_bold.ttf";
    static constexpr float kNumberSize = 64;

    // Null when the picture is missing. `checkered` shows the darker cell of the boxes that
    // share an edge with the centre box.
    static BKBoard* createBoard(bool checkered = false);
    virtual bool initWithSprite();

    // Marks the cell as under the dragged copy (tinted grey) or takes the mark back.
    void selectBoard(BKSprite* copyCell);
    void clearSelection();
    // A block picture at the cell's centre; on a cell that shows one already, a second one over
    // it (the game-over fill).
    void addBlockToBoard();
    // The number label of a numbered block.
    void addValueToBoard();
    // One hit of a clear: a plain block flashes and goes, a numbered one loses one from its
    // number (the label goes at 0, leaving a plain block).
    void removeBlock();

    bool isSelected = false;
    bool isOccupied = false;
    int32_t column = 0;
    int32_t row = 0;
    engine::TextLabel* numberLabel = nullptr;
    int32_t number = 0;
    BKSprite* blockSprite = nullptr;
};

}  // namespace block
