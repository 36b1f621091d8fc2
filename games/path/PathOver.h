#pragma once
// The path-joining result panel, added over the solved board: the title (within par, over
// par, or the end of a scene or group), the steps used, and the next and replay buttons, each
// of which replaces the screen. Every second panel of the run shows an interstitial ad.

#include "engine/core/Layer.h"

namespace engine {
class MenuItem;
}

namespace path {

class PathOver : public engine::Layer {
  public:
    static PathOver* createLayer();
    bool init() override;
    void menuNextCallback(engine::MenuItem* sender);
    void menuReplayCallback(engine::MenuItem* sender);
};

}  // namespace path
