#pragma once
// A finger on the screen as listeners see it. Locations are in design units, origin
// bottom-left, in world space (the running screen's space).

#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

struct Touch {
    int id = 0;
    Vec2 location;
    // Where the finger was at the event before this one (the start, for a touch that began).
    Vec2 previousLocation;
    Vec2 startLocation;

    Vec2 delta() const { return location - previousLocation; }
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchPoint {
    int id = 0;
    Vec2 location;
};

// One input event: one or several fingers that changed in the same way at the same time.
struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    std::vector<TouchPoint> points;
};

}  // namespace engine
