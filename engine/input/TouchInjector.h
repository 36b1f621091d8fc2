#pragma once
// Touches and typing made by tests and scripts instead of a player: every call queues input
// for the dispatcher, which dispatches it at the input phase of the next frame. Locations
// are in design units, origin bottom-left.

#include <functional>
#include <string>
#include <vector>

#include "engine/input/TouchDispatcher.h"

namespace engine {

class TouchInjector {
  public:
    // `stepFrame` runs one frame; the calls that span frames (tap, drag) use it.
    TouchInjector(TouchDispatcher& dispatcher, std::function<void()> stepFrame);

    void down(int id, Vec2 location);
    void move(int id, Vec2 location);
    void up(int id, Vec2 location);
    // Cancels the touch where it last was.
    void cancel(int id);
    // Several fingers in one event each.
    void down(const std::vector<TouchPoint>& points);
    void move(const std::vector<TouchPoint>& points);
    void up(const std::vector<TouchPoint>& points);

    // Down, one frame, up, one frame.
    void tap(Vec2 location, int id = 0);
    // Down at `from`, then `moves` moves in equal steps to `to` (one frame each), then up,
    // one frame. Every event runs in a frame of its own.
    void drag(Vec2 from, Vec2 to, int moves, int id = 0);

    // Keyboard input to the focused edit box.
    void type(std::string utf8);
    void backspace();
    void enter();

    TouchDispatcher& dispatcher() { return dispatcher_; }

  private:
    void send(TouchPhase phase, const std::vector<TouchPoint>& points);

    TouchDispatcher& dispatcher_;
    std::function<void()> stepFrame_;
    std::vector<TouchPoint> last_;  // where each injected finger last was, for cancel
};

}  // namespace engine
