#pragma once
// The star-popping pause overlay: the rules and the items explained over the game's
// backdrop, with resume, back to the game list, a new game and the sound switch.

#include "engine/core/Layer.h"

namespace engine {
class ImageButton;
class MenuItem;
}  // namespace engine

namespace pop {

class PopPause : public engine::Layer {
  public:
    static PopPause* createLayer();

    bool init() override;

    void menuResumeCallback(engine::MenuItem* sender);
    void menuBackCallback(engine::MenuItem* sender);
    void menuReplayCallback(engine::MenuItem* sender);
    void menuSoundCallback(engine::MenuItem* sender);

  private:
    void buildRules();

    engine::ImageButton* soundButton = nullptr;
    bool leaving_ = false;
};

}  // namespace pop
