#pragma once
// The bird game's background: the day or the night sky by the device clock, scaled to the
// visible height.

#include "engine/core/Layer.h"

namespace flight {

class FlightGroundLayer : public engine::Layer {
  public:
    static FlightGroundLayer* create();
    bool init() override;

    // The height of the atlas frame "land" as drawn in the atlas (0 when it is missing).
    static float getLandHeight();
    // "bg_day" from 6:00 to 17:59, "bg_night" otherwise.
    static const char* backgroundFor(int hour);
};

}  // namespace flight
