#pragma once
// The dot-linking offer of one item for a rewarded ad, opened by an item button with none
// left: the item's name, its picture and the amount a finished ad adds, a get button (asks for
// the ad) and a close button. The top-up itself comes with the host's report.

#include "engine/core/Layer.h"

namespace dot {

class DotGame;

class DotReward : public engine::ColorLayer {
  public:
    static constexpr int kGetTag = 1;
    static constexpr int kCloseTag = 2;
    static DotReward* create(DotGame* game);

  private:
    bool build(DotGame* game);
    void close();

    DotGame* game_ = nullptr;
};

}  // namespace dot
