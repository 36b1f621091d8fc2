#pragma once
// The bird game's touch layer: above everything but the buttons, it tells its delegator
// once for every event in which fingers come down.

#include "engine/core/Layer.h"
#include "games/flight/FlightOptionDelegate.h"

namespace flight {

class FlightOptionLayer : public engine::Layer {
  public:
    static FlightOptionLayer* create();
    bool init() override;

    void onTouchesBegan();
    FlightOptionDelegate* getDelegator() const { return delegator; }
    void setDelegator(FlightOptionDelegate* receiver) { delegator = receiver; }

  private:
    FlightOptionDelegate* delegator = nullptr;  // the play layer, a sibling: not owned
};

}  // namespace flight
