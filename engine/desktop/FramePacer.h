#pragma once
// Paces the desktop loop: sleeps until the next frame is due (no busy wait) and measures the
// time since the last one, clamped to [0, 0.25] s so that a stalled window never makes a
// clock tick twice in one frame. A loop that falls behind starts counting afresh rather than
// running frames back to back to catch up.

#include <chrono>

namespace engine {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr double kMaxDelta = 0.25;

    explicit FramePacer(double interval = 1.0 / 60);
    void setInterval(double seconds);

    // Sleeps until the next frame is due.
    void waitForNextFrame();
    // The time since the previous call (0 for the first), clamped.
    double takeDelta();
    // After a pause (the loop stopped in the background): the next delta starts from now.
    void restart();

  private:
    Clock::duration interval_;
    Clock::time_point due_;
    Clock::time_point last_;
    bool started_ = false;
};

}  // namespace engine
