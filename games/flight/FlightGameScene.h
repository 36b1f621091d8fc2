#pragma once
// The bird game's one screen, on a physics world with gravity (0, -900): the background, the
// play layer, the status layer and the touch layer, drawn in that order. The game list and
// the end panel's play button build it directly (`engine::create<FlightGameScene>()`).

#include "engine/core/Screen.h"

namespace flight {

class FlightGameLayer;
class FlightStatusLayer;

class FlightGameScene : public engine::PhysicsScreen {
  public:
    bool init() override;
    // Removes every layer (their actions and timers with them) and sets the screen up again.
    void restart();

    FlightGameLayer* gameLayer() const { return gameLayer_; }
    FlightStatusLayer* statusLayer() const { return statusLayer_; }

  private:
    FlightGameLayer* gameLayer_ = nullptr;
    FlightStatusLayer* statusLayer_ = nullptr;
};

}  // namespace flight
