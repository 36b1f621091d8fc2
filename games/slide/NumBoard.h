#pragma once
// One tile of the sliding puzzle: the tile picture for the board size with its number drawn
// from digit pictures. The tile of value N*N is the hole; the play screen hides it.

#include "engine/core/Sprite.h"

namespace slide {

class NumBoard : public engine::Sprite {
  public:
    // `picture` is N - 2: 1 for 3 x 3 up to 6 for 8 x 8. Null when the tile picture is missing.
    static NumBoard* createBoard(int picture);

    // Shows the frame "board<picture>.png"; returns whether it was found.
    virtual bool initWithBoard(int picture);
    // Stores `value` and adds its digits, each scaled by `scale`.
    void initBoardValue(int value, float scale);

    int column = 0;
    int row = 0;
    int value = 0;
};

}  // namespace slide
