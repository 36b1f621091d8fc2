#pragma once
// The win overlay of the sliding puzzle: a dim layer over the play screen with the time of
// the game and the best time for the size. It plays the win sound and asks for an
// interstitial; it has no buttons and takes no touches, so the play screen's buttons above
// it stay in use.

#include "engine/core/Layer.h"

namespace slide {

class WinLayer : public engine::ColorLayer {
  public:
    // Null when the set-up fails.
    static WinLayer* createLayer();

    bool init() override;
};

}  // namespace slide
