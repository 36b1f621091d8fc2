/*
 * Draws one board cell by swapping the sprite's frame and, for a count, writing the digits in a
 * child label. The play screen hands a cell state to show(), which sends a count to
 * setDisplayNumber() and any other look to setDisPlayType(); both take their frame from
 * pictureOf() and leave the look in selectType.
 */
#include "games/mine/MineCell.h"

#include <string>

#include "engine/text/CharMapLabel.h"

namespace mine {

MineCell* MineCell::create() {
    return engine::create<MineCell>();
}

bool MineCell::init() {
    return initWithFrameName(pictureOf(kCellNormal)) && initWithCell();
}

bool MineCell::initWithCell() {
    numberLabel = engine::CharMapLabel::create("", "cell_number.png", 96, 96, U'1');
    numberLabel->setAnchor({0.5f, 0.5f});
    numberLabel->setPosition(kSize / 2, kSize / 2);
    addChild(numberLabel, kNumberZOrder);
    selectType = kCellNormal;
    isBomb = false;
    return true;
}

const char* MineCell::pictureOf(CellSelectType type) {
    switch (type) {
        case kCellNormal:
            return "cell_normal.png";
        case kCellOpen:
        case kCellNumber:
            return "cell_digital.png";
        case kCellFlag:
            return "cell_flag.png";
        case kCellWrongFlag:
            return "cell_flag_error.png";
        case kCellBomb:
            return "cell_bomb_normal.png";
        case kCellBombClicked:
            return "cell_bomb_clicked.png";
        case kCellQuestion:
            return "cell_question.png";
    }
    return "cell_normal.png";
}

void MineCell::setDisPlayType(CellSelectType type) {
    selectType = type;
    // A count changes only selectType here, since its frame and digits must come together from
    // setDisplayNumber(), the path show() takes.
    if (type != kCellNumber) showFrame(std::string_view(pictureOf(type)));
}

void MineCell::setDisplayNumber(std::int32_t n) {
    updateNumber(n);
    showFrame(std::string_view(pictureOf(kCellNumber)));
    selectType = kCellNumber;
}

void MineCell::updateNumber(std::int32_t n) {
    // Does nothing until initWithCell() has made the label.
    if (numberLabel) numberLabel->setText(std::to_string(n));
}

void MineCell::show(const MineCellState& state) {
    isBomb = state.isBomb;
    if (state.selectType == kCellNumber)
        setDisplayNumber(state.number);
    else
        setDisPlayType(state.selectType);
}

}  // namespace mine
