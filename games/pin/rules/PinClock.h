#pragma once
// A repeating timer on the frame clock, firing as the engine's timers do: the first firing
// at its delay, then once per whole interval (several in a frame when the interval is shorter
// than the frame, keeping the remainder), a moment counting as reached within 1e-6 s. The
// play keeps its timers in these, so that the screen and the bot see the same ticks.

namespace pin {

class PinTimer {
  public:
    PinTimer() = default;
    PinTimer(double interval, double delay) { start(interval, delay); }

    void start(double interval, double delay);
    // A new interval at once, keeping the time gathered since the last firing.
    void setInterval(double interval);
    void stop() { running_ = false; }
    bool running() const { return running_; }
    double interval() const { return interval_; }

    // Adds `dt` of frame time; then `fire` may be called while it says the timer is due.
    void gather(double dt) { gathered_ += dt; }
    // Whether a firing is due now; if so it is counted as done.
    bool take();

  private:
    double interval_ = 0;
    double firstAt_ = 0;
    double gathered_ = 0;
    bool waitingFirst_ = false;
    bool running_ = false;
};

}  // namespace pin
