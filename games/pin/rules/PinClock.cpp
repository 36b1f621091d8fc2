/*
 * Gathers frame time and pays it out one firing at a time, so callers repeat take() until it
 * returns false.
 */
#include "games/pin/rules/PinClock.h"

namespace pin {
namespace {

constexpr double kReachedWithin = 1e-6;

}  // namespace

void PinTimer::start(double interval, double delay) {
    interval_ = interval;
    firstAt_ = delay;
    gathered_ = 0;
    // Without a delay, the first firing comes after one full interval.
    waitingFirst_ = delay > 0;
    running_ = true;
}

void PinTimer::setInterval(double interval) {
    interval_ = interval;
    waitingFirst_ = false;
}

bool PinTimer::take() {
    if (!running_) return false;
    if (waitingFirst_) {
        if (gathered_ + kReachedWithin < firstAt_) return false;
        gathered_ -= firstAt_;
        waitingFirst_ = false;
        return true;
    }
    // A zero interval would otherwise be due forever and never let that loop end.
    if (!(interval_ > 0)) return false;
    if (gathered_ + kReachedWithin < interval_) return false;
    gathered_ -= interval_;
    return true;
}

}  // namespace pin
