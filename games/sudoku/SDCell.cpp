/*
 * Builds the labels and marker of one sudoku cell and keeps them in step with the state held by
 * the rules. The label pointers double as a record of what is on screen: show compares them with
 * the state and adds or removes only what differs, so it can be called after any change.
 */
#include "games/sudoku/SDCell.h"

#include <string>

#include "engine/text/TextLabel.h"

namespace sudoku {
namespace {

constexpr const char* kFont = "heiti_s.ttf";
constexpr float kMarkOffset = 26;

engine::TextLabel* digitLabel(int digit, float size) {
    engine::TextStyle style{.fontFile = kFont, .fontSize = size};
    style.align = engine::TextAlign::Center;
    return engine::TextLabel::create(std::to_string(digit), style);
}

}  // namespace

engine::Color sdTintColour(SDTint tint) {
    switch (tint) {
        case SDTint::Peer:
            return SDCell::kPeer;
        case SDTint::Same:
            return SDCell::kSame;
        default:
            return SDCell::kPlain;
    }
}

engine::Color sdDigitColour(SDDigitColour colour) {
    switch (colour) {
        case SDDigitColour::Blue:
            return SDCell::kPlayerDigit;
        case SDDigitColour::Red:
            return SDCell::kRepeatedDigit;
        default:
            return SDCell::kGivenDigit;
    }
}

SDCell* SDCell::createCell() {
    return engine::createWith<SDCell>([](SDCell& cell) { return cell.initWithCell(); });
}

bool SDCell::initWithCell() {
    if (!initWithFrameName("sd_board.png")) return false;
    column = row = -1;
    conflictMarker_ = engine::Sprite::createFromFrameName("sd_check.png");
    // A missing marker picture does not fail the cell; show tests the pointer before using it.
    if (conflictMarker_) {
        const engine::Size size = contentSize();
        conflictMarker_->setPosition(size.width / 2, size.height / 2);
        conflictMarker_->setScale(0.95f);
        conflictMarker_->setVisible(false);
        addChild(conflictMarker_);
    }
    return true;
}

void SDCell::addValueToCell(int digit) {
    // The old label must go first, or it would stay on the cell with no pointer left to remove it.
    removeValueLabel();
    valueLabel_ = digitLabel(digit, kDigitSize);
    if (!valueLabel_) return;
    valueLabel_->setColor(kGivenDigit);
    const engine::Size size = contentSize();
    valueLabel_->setPosition(size.width / 2, size.height / 2);
    addChild(valueLabel_, 1);
}

void SDCell::removeValueLabel() {
    if (!valueLabel_) return;
    valueLabel_->removeFromParent();
    valueLabel_ = nullptr;
}

void SDCell::addPenNumToCell(int digit) {
    if (digit < 1 || digit > 9) return;
    // A reference to the array entry, so the assignments below update what markLabel reports.
    engine::TextLabel*& slot = markLabels_[size_t(digit - 1)];
    if (slot) {
        slot->removeFromParent();
        slot = nullptr;
        return;
    }
    slot = digitLabel(digit, kMarkSize);
    if (!slot) return;
    slot->setColor(kMark);
    const engine::Size size = contentSize();
    // Lays the marks out three to a row around the centre: 1 lands at (-26, +26), 6 at (+26, 0)
    // and 8 at (0, -26).
    const float dx = kMarkOffset * float((digit - 1) % 3 - 1);
    const float dy = -kMarkOffset * float((digit - 1) / 3 - 1);
    slot->setPosition(size.width / 2 + dx, size.height / 2 + dy);
    addChild(slot, 1);
}

void SDCell::show(const SDCellState& state) {
    if (state.value == 0) {
        removeValueLabel();
    } else if (!valueLabel_ || valueLabel_->text() != std::to_string(state.value)) {
        addValueToCell(state.value);
    }
    // Has to follow addValueToCell, which gives a new label the colour of a given digit.
    if (valueLabel_) valueLabel_->setColor(sdDigitColour(state.digitColour));
    // addPenNumToCell toggles, so it may run only where the label and the state disagree;
    // otherwise a repeated show would wipe the marks.
    for (int d = 1; d <= 9; ++d)
        if (state.hasMark(d) != (markLabel(d) != nullptr)) addPenNumToCell(d);
    if (conflictMarker_) conflictMarker_->setVisible(state.markerVisible);
    setColor(sdTintColour(state.tint));
}

}  // namespace sudoku
