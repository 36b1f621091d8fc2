#pragma once
// One cell of the mine board on screen: a 96-unit sprite showing the cell's look (unopened,
// open, a count, a flag, a wrong flag, a mine, the tapped mine, or the flag-mode look) and,
// for a count, its digit. The board's rules keep the state; the play screen mirrors it here.

#include <cstdint>

#include "engine/core/Sprite.h"
#include "games/mine/rules/MineBoard.h"

namespace engine {
class CharMapLabel;
}

namespace mine {

class MineCell : public engine::Sprite {
  public:
    static constexpr float kSize = 96;
    static constexpr int kNumberZOrder = 9;

    // Null when the cell pictures are not loaded.
    static MineCell* create();
    bool init() override;
    bool initWithCell();

    // The look of `type`; a count keeps the open picture and shows its digit.
    void setDisPlayType(CellSelectType type);
    void setDisplayNumber(std::int32_t n);
    void updateNumber(std::int32_t n);
    // The look of a cell of the board.
    void show(const MineCellState& state);

    static const char* pictureOf(CellSelectType type);

    CellSelectType selectType = kCellNormal;
    bool isBomb = false;
    std::int32_t col = 0;
    std::int32_t row = 0;
    engine::CharMapLabel* numberLabel = nullptr;
};

}  // namespace mine
