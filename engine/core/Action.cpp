#include "engine/core/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

void Action::start(Node* target) {
    if (advancing_) {
        log(LogLevel::Warn, "engine", "an action restarted from inside its own update ignored");
        return;
    }
    target_ = target;
    state_ = State::Running;
    doStart();
}

bool Action::advance(double dt, double& leftover) {
    leftover = 0;
    if (state_ != State::Running) return true;
    // Held for the call: a callback inside may drop the last other reference.
    Strong<Action> keep(this);
    advancing_ = true;
    bool ended = doAdvance(dt, leftover);
    advancing_ = false;
    if (state_ != State::Running) {
        // Cancelled from inside (its own callback, a clean-up of its node).
        leftover = 0;
        return true;
    }
    if (ended) stop();
    return ended;
}

void Action::stop() {
    if (state_ != State::Running) return;
    state_ = State::Stopped;
    Strong<Action> keep(this);
    doStop();
}

TimedAction::TimedAction(double duration) : duration_(duration) {
    if (!(duration_ >= 0)) {
        logf(LogLevel::Warn, "engine", "action duration %g taken as 0", duration);
        duration_ = 0;
    }
}

void TimedAction::doStart() {
    elapsed_ = 0;
    takeStartValues();
}

bool TimedAction::doAdvance(double dt, double& leftover) {
    elapsed_ += dt;
    bool reached = elapsed_ + kTimeEpsilon >= duration_;
    // Snapped to 1e-9, so that 15 frames of 1/60 s make exactly half of 0.5 s and values
    // rounded at a half do not depend on summing noise.
    update(reached ? 1.0 : std::round(elapsed_ / duration_ * 1e9) / 1e9);
    if (!reached) return false;
    leftover = std::max(0.0, elapsed_ - duration_);
    return true;
}

}  // namespace engine
