#pragma once
// The mine sweeping statistics page: the best time of each preset difficulty and the number
// of custom wins, "--" where there is none yet. The values are read when the page opens.

#include <array>

#include "games/mine/MinePage.h"

namespace engine {
class TextLabel;
}

namespace mine {

class MineStats : public MinePage {
  public:
    static MineStats* createLayer();
    bool init() override;

    // The text of a difficulty's entry ("--" for none).
    static std::string valueText(int level, int32_t value);

    std::array<engine::TextLabel*, 4> levelLabels{};
    std::array<engine::TextLabel*, 4> valueLabels{};
};

}  // namespace mine
