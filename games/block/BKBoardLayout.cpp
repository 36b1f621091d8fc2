#include "games/block/BKBoardLayout.h"

#include "engine/core/Node.h"
#include "engine/core/Sprite.h"

namespace block {
namespace {

constexpr int kLineZOrder = 1;

// One of the eight lines, centred at `at`, stretched along its length to `length`.
void addLine(engine::Node* parent, const char* frame, engine::Vec2 at, float length,
             bool vertical) {
    engine::Sprite* line = engine::Sprite::createFromFrameName(frame);
    if (!line) return;
    const engine::Size size = line->contentSize();
    if (vertical && size.height > 0) line->setScaleY(length / size.height);
    if (!vertical && size.width > 0) line->setScaleX(length / size.width);
    line->setPosition(at);
    parent->addChild(line, kLineZOrder);
}

}  // namespace

bool isCheckeredBox(int column, int row) {
    const int cb = column / 3, rb = row / 3;
    return (cb == 1 && (rb == 0 || rb == 2)) || (rb == 1 && (cb == 0 || cb == 2));
}

engine::Size boardCellSize() {
    engine::Sprite* probe = engine::Sprite::createFromFrameName("bk_board1.png");
    return probe ? probe->contentSize() : engine::Size{};
}

BoardCells layBoard(engine::Node* parent, const CellPlace& place) {
    BoardCells cells{};
    const engine::Size w = boardCellSize();
    for (int column = 0; column < kBoardSize; ++column)
        for (int row = 0; row < kBoardSize; ++row) {
            BKBoard* cell = BKBoard::createBoard(isCheckeredBox(column, row));
            if (!cell) continue;
            cell->column = column;
            cell->row = row;
            cell->setPosition(place(column, row, w));
            parent->addChild(cell);
            cells[BKGrid::index(column, row)] = cell;
        }

    // Vertical lines at the left edge of columns 0, 3 and 6 and the right edge of column 8,
    // level with the middle of the board; horizontal ones at the bottom edge of rows 0, 3 and
    // 6 and the top edge of row 8. The outer two of each run 3 units longer.
    const float full = kBoardSize * w.width;
    const float middleY = place(0, 3, w).y + w.width;
    const float middleX = place(3, 0, w).x + w.width;
    for (int column : {0, 3, 6, 9}) {
        const float x = column < kBoardSize ? place(column, 0, w).x - w.width / 2
                                            : place(8, 0, w).x + w.width / 2;
        const bool outer = column == 0 || column == 9;
        addLine(parent, "bk_colLine.png", {x, middleY}, outer ? full + 3 : full, true);
    }
    for (int row : {0, 3, 6, 9}) {
        const float y =
            row < kBoardSize ? place(0, row, w).y - w.height / 2 : place(0, 8, w).y + w.height / 2;
        const bool outer = row == 0 || row == 9;
        addLine(parent, "bk_rowLine.png", {middleX, y}, outer ? full + 3 : full, false);
    }
    return cells;
}

}  // namespace block
