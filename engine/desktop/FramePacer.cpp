/*
 * Keeps a due time on the steady clock that moves on by one interval per frame, and apart from it
 * the time of the last delta.
 */
#include "engine/desktop/FramePacer.h"

#include <algorithm>
#include <thread>

namespace engine {

FramePacer::FramePacer(double interval) {
    setInterval(interval);
}

void FramePacer::setInterval(double seconds) {
    // Written as a negation so that NaN also falls back to 1/60.
    if (!(seconds > 0)) seconds = 1.0 / 60;
    interval_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void FramePacer::waitForNextFrame() {
    const Clock::time_point now = Clock::now();
    // At a 16 ms interval, a frame 10 ms late sleeps only 6 ms and is back on schedule; one 20 ms
    // late starts a new schedule from now.
    if (!started_ || now > due_ + interval_) due_ = now;  // fell behind: no catching up
    due_ += interval_;
    std::this_thread::sleep_until(due_);
    started_ = true;
}

double FramePacer::takeDelta() {
    const Clock::time_point now = Clock::now();
    double dt = 0;
    if (last_ != Clock::time_point{}) dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return std::clamp(dt, 0.0, kMaxDelta);
}

void FramePacer::restart() {
    last_ = Clock::now();
    started_ = false;
}

}  // namespace engine
