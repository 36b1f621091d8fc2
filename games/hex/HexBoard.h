#pragma once
// One cell of the board: empty (faint white), a target of the piece being dragged (its
// colour, half opaque) or filled (the colour of its block, opaque). A filled cell keeps its
// block's type in the model's kept board.

#include <cstdint>

#include "engine/core/Sprite.h"
#include "games/hex/rules/HexCell.h"

namespace hex {

class HexBoard : public engine::Sprite {
  public:
    static constexpr float kScale = 0.705f;
    static constexpr uint8_t kEmptyOpacity = 80;
    static constexpr uint8_t kTargetOpacity = 180;
    // The clearing effect: a white flash, then the empty look.
    static constexpr double kFlashSeconds = 0.15;
    static constexpr double kHoldSeconds = 0.25;

    // Null when the picture is missing.
    static HexBoard* createBoard();

    // Shows the hexagon at the cell's scale, empty.
    virtual bool initWithSprite();

    // Fills the cell with a block of `type` and keeps the type in the model. A clearing effect
    // still running on the cell stops, so the new block shows.
    void addBlockToBoard(int type);
    // The clearing effect. The cell's state and its kept value were freed by the placement
    // that cleared it; a cell filled again since keeps its new block's look.
    void removeBlock();
    // Marks the cell as a target of a dragged piece of `type`.
    void selectBoard(int type);
    // Back to the empty look and no longer a target (an empty cell only).
    void showEmpty();

    HexCell cell() const { return {row, column}; }

    int32_t column = 0;
    int32_t row = 0;
    bool isSelected = false;
    bool isFilled = false;
};

}  // namespace hex
