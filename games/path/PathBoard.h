#pragma once
// One cell of the path-joining board: the picture "path_board.png" sized to the cell, a tint
// shown while a path lies on it, and on an endpoint the disc of its colour. Its rules state
// (type, path colour, link index) is a `PathCell` of the screen's `PathDraw`; this sprite
// mirrors it.

#include "engine/core/Sprite.h"
#include "games/path/rules/PathDraw.h"

namespace path {

class PathBoard : public engine::Sprite {
  public:
    // Null when the picture is missing.
    static PathBoard* createBoard(int type, int width, int height, int x, int y);
    void boardInit(int type, int width, int height, int x, int y);

    static engine::Color getBoardColor(int color);
    // The endpoint disc pulses when a drag takes its colour.
    void selectAction(int tag);
    // A ring grows out of the endpoint and fades when its pair is joined.
    void lineAction(int tag);
    // Shows the tint in the path's colour while a path lies on the cell.
    void showTint(bool visible, int colour);

    int boardType = 1;
    int lineColor = 0;
    int lineIndex = 0;
    int boardWidth = 0;
    int boardHeight = 0;
    engine::Sprite* maskSprite = nullptr;
};

}  // namespace path
