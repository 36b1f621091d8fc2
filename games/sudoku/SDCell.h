#pragma once
// A sudoku cell on screen: the picture "sd_board.png" (whose size is the cell size of the
// whole board), its digit label, up to nine pencil-mark labels and the conflict marker. The
// digit pad's keys are cells too, with a transparent picture. What a board cell shows is the
// state of its `SDCellState` in the rules, mirrored by `show`.

#include <array>

#include "engine/core/Sprite.h"
#include "games/sudoku/rules/SDPlay.h"

namespace engine {
class TextLabel;
}

namespace sudoku {

class SDCell : public engine::Sprite {
  public:
    static constexpr engine::Color kGivenDigit{43, 44, 49};
    static constexpr engine::Color kPlayerDigit{0, 100, 250};
    static constexpr engine::Color kRepeatedDigit{250, 60, 60};
    static constexpr engine::Color kMark{80, 80, 80};
    static constexpr engine::Color kPlain{255, 255, 255};
    static constexpr engine::Color kPeer{220, 220, 220};
    static constexpr engine::Color kSame{210, 250, 170};
    static constexpr float kDigitSize = 72;
    static constexpr float kMarkSize = 32;

    // Null when the pictures are missing.
    static SDCell* createCell();
    virtual bool initWithCell();

    // Makes the digit's label (dark, in the middle of the cell); value and flags are the
    // caller's.
    void addValueToCell(int digit);
    void removeValueLabel();
    // Toggles the pencil mark of `digit` (1..9).
    void addPenNumToCell(int digit);
    // Shows what the rules hold for this cell: digit, its colour, marks, marker and tint.
    void show(const SDCellState& state);

    engine::TextLabel* valueLabel() const { return valueLabel_; }
    engine::TextLabel* markLabel(int digit) const { return markLabels_[size_t(digit - 1)]; }
    engine::Sprite* conflictMarker() const { return conflictMarker_; }

    int column = -1;
    int row = -1;

  private:
    engine::TextLabel* valueLabel_ = nullptr;
    std::array<engine::TextLabel*, 9> markLabels_{};
    engine::Sprite* conflictMarker_ = nullptr;
};

engine::Color sdTintColour(SDTint tint);
engine::Color sdDigitColour(SDDigitColour colour);

}  // namespace sudoku
