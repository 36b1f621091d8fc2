#pragma once
// One cell of the four-in-a-row board, drawn over the board picture. It is seen only while
// it previews the disc about to drop or blinks in a winning line; the discs themselves are
// sprites of their own.

#include "engine/core/Sprite.h"

namespace four {

class FourBoard : public engine::Sprite {
  public:
    static FourBoard* createBoard();
    bool init() override;
    // Shows the cell's frame, unplaced, empty and fully transparent.
    virtual bool initWithBoard();

    int row = -1;     // 0 the top row ... 5 the bottom row
    int column = -1;  // 0 left ... 6 right
    int state = 0;    // 0 empty, 1 or 2 the player whose disc fills it
};

}  // namespace four
