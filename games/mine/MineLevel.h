#pragma once
// The mine sweeping difficulty page: the three preset boards and the custom board, the
// chosen one checked, and for the custom board three sliders for its width, height and mine
// count. Choices go into the model at once and apply to the next board.

#include <array>
#include <cstdint>

#include "games/mine/MinePage.h"

namespace engine {
class MenuItem;
class NineSliceSprite;
class Slider;
class Sprite;
class TextLabel;
}  // namespace engine

namespace mine {

class MineLevel : public MinePage {
  public:
    static constexpr float kCheckShift = 80;

    static MineLevel* createLayer();
    bool init() override;

    void menuLevelCallback(engine::MenuItem* sender);
    void widthChanged(engine::Slider* sender);
    void heightChanged(engine::Slider* sender);
    void mineChanged(engine::Slider* sender);
    // The stored difficulty's check mark shown or hidden, its size text moved by dx.
    void updateSelect(float dx, bool show);
    void updateCustom(std::int32_t width, std::int32_t height, std::int32_t mines);

    std::array<engine::TextLabel*, 4> levelLabels{};
    std::array<engine::TextLabel*, 4> sizeLabels{};
    std::array<engine::TextLabel*, 3> customLabels{};
    std::array<engine::MenuItem*, 4> levelItems{};
    engine::NineSliceSprite* customCase = nullptr;
    std::array<engine::Sprite*, 4> checkSprites{};
    engine::Slider* widthSlider = nullptr;
    engine::Slider* heightSlider = nullptr;
    engine::Slider* mineSlider = nullptr;

  private:
    // One difficulty's row in `block` at height y: name, size text, check mark, button.
    engine::MenuItem* levelRow(engine::Node* block, int level, float y);
    engine::TextLabel* tips(float top);
    engine::Slider* slider(float y, float minimum, float maximum, float value);
};

}  // namespace mine
