#pragma once
// Turns SDL events into the program's input and lifecycle events. The mouse is one finger
// (id 0: down, moves while held, up; leaving the window while held cancels it); touch-screen
// fingers get ids of their own from 1 and the mouse events SDL makes from them are ignored;
// minimising is going to the background and restoring is coming back; losing the focus
// cancels every touch. Positions go through the window's mapping into design units.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/desktop/ViewMapping.h"
#include "engine/input/TextFocus.h"
#include "engine/input/Touch.h"

union SDL_Event;

namespace engine {

struct WindowEvents {
    std::function<void(const TouchEvent&)> touch;
    std::function<void(std::string)> text;
    std::function<void(EditKey)> key;
    std::function<void()> background;
    std::function<void()> foreground;
    std::function<void()> quit;
    std::function<void()> focusLost;  // touches in progress are cancelled
    std::function<void()> rewardKey;  // the R key
    std::function<void()> backKey;    // Escape, or a keyboard's Back key
};

class EventTranslator {
  public:
    // `map.window` is the drawing area in pixels; `pointScale` turns window coordinates
    // (mouse positions) into those pixels. `mouse` is where the mouse is now, for a cancel.
    void handle(const SDL_Event& event, const ViewMapping& map, float pointScale, Vec2 mouse,
                const WindowEvents& events);

    bool isMinimised() const { return minimised_; }
    bool isMouseDown() const { return mouseDown_; }
    // Set when the window was uncovered, resized or restored: everything must be shown.
    bool takeWholeNeeded() {
        const bool whole = wholeNeeded_;
        wholeNeeded_ = false;
        return whole;
    }

  private:
    void touch(const WindowEvents& events, TouchPhase phase, int id, Vec2 designPoint);

    bool minimised_ = false;
    bool mouseDown_ = false;
    bool wholeNeeded_ = true;
    std::map<int64_t, int> fingers_;
    int nextFinger_ = 1;
};

}  // namespace engine
