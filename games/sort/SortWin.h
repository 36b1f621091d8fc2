#pragma once
// The ball sort win overlay: a cup in turning rays over a dark backdrop and the button to
// the next level. Every second win of the run asks for an interstitial.

#include "engine/core/Layer.h"

namespace engine {
class MenuItem;
}

namespace sort {

class SortWin : public engine::ColorLayer {
  public:
    static constexpr double kFadeSeconds = 0.5;

    static SortWin* createLayer();
    bool init() override;

    // The next level: a new play screen reads the level the win has already advanced.
    void menuNextCallback(engine::MenuItem* sender);
};

}  // namespace sort
