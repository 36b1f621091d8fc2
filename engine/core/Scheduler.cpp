/*
 * Keeps node timers and per-frame updates in two lists and runs each in list order, once per pass.
 * Removal during a pass only blanks the entry's node and counts it as dead; compact() erases such
 * entries once no pass is running, so the indexes a pass uses stay valid. An entry remembers the
 * frame it was added in and is skipped until a later one. Nodes carry their own timer count and
 * update flag, which must change together with the lists.
 */
#include "engine/core/Scheduler.h"

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/TimeTolerance.h"

namespace engine {

Scheduler::~Scheduler() {
    clear();
}

void Scheduler::every(Node* target, TimerKey key, Handler handler, double interval, int repeat,
                      double delay) {
    schedule(target, std::move(key), std::move(handler), interval, repeat, delay, false);
}

void Scheduler::after(Node* target, TimerKey key, Handler handler, double delay) {
    schedule(target, std::move(key), std::move(handler), delay, 0, delay, true);
}

void Scheduler::schedule(Node* target, TimerKey key, Handler handler, double interval, int repeat,
                         double delay, bool oneShot) {
    if (!target || !handler) {
        log(LogLevel::Warn, "engine",
            target ? "timer with an empty handler ignored" : "timer on a null node ignored");
        return;
    }
    // Written as negated comparisons so that NaN is caught too; a plain test for below 0 would let
    // it through.
    if (!(interval >= 0) || !(delay >= 0)) {
        logf(LogLevel::Warn, "engine", "timer interval %g / delay %g below 0 taken as 0", interval,
             delay);
        interval = interval >= 0 ? interval : 0;
        delay = delay >= 0 ? delay : 0;
    }
    if (repeat < 0) repeat = kForever;
    uint64_t frame = ScreenRunner::instance().frameNumber();
    bool fresh = oneShot || delay > 0;
    auto shared = std::make_shared<Handler>(std::move(handler));
    if (Timer* t = find(target, key)) {
        t->handler = std::move(shared);
        t->interval = interval;
        t->repeat = repeat;
        t->fired = 0;
        // The new generation tells a fire() loop still on the stack that its timer was replaced.
        t->generation = nextGeneration_++;
        if (fresh) {
            t->gathered = 0;
            t->firstAt = delay;
            t->waitingFirst = true;
            t->startFrame = frame;
        } else {
            // `gathered` and `startFrame` stay as they were: with 0.3 s gathered, a new interval
            // of 0.5 s fires after another 0.2 s.
            t->waitingFirst = false;
        }
        return;
    }
    timers_.push_back(
        std::make_unique<Timer>(Timer{target, std::move(key), std::move(shared), interval, repeat,
                                      0, delay, fresh, 0, frame, nextGeneration_++}));
    ++target->timerCount_;
}

Scheduler::Timer* Scheduler::find(const Node* target, const TimerKey& key) const {
    // The node's own count spares a walk through the whole list when it has no timers.
    if (!target || target->timerCount_ == 0) return nullptr;
    for (const auto& t : timers_)
        if (t->target == target && t->key == key) return t.get();
    return nullptr;
}

void Scheduler::remove(Timer& timer) {
    // Entries already removed can come by again, as in clear(), and must not lower the node's
    // count twice.
    if (!timer.target) return;
    --timer.target->timerCount_;
    timer.target = nullptr;
    timer.handler.reset();
    ++deadTimers_;
}

void Scheduler::cancel(Node* target, const TimerKey& key) {
    if (Timer* t = find(target, key)) remove(*t);
    if (!running_) compact();
}

void Scheduler::cancelAll(Node* target) {
    if (!target || target->timerCount_ == 0) return;
    for (auto& t : timers_)
        if (t->target == target) remove(*t);
    if (!running_) compact();
}

void Scheduler::cancelSwept() {
    for (auto& t : timers_)
        if (t->target && t->target->sweeping_) remove(*t);
    if (!running_) compact();
}

bool Scheduler::isScheduled(const Node* target, const TimerKey& key) const {
    return find(target, key) != nullptr;
}

size_t Scheduler::timerCount() const {
    return timers_.size() - deadTimers_;
}

bool Scheduler::anyRunning() const {
    for (const auto& t : timers_)
        if (t->target && t->target->isRunning()) return true;
    for (const FrameUpdate& u : updates_)
        if (u.node && u.node->isRunning() && !u.node->frameUpdateIsIdle()) return true;
    return false;
}

void Scheduler::setFrameUpdates(Node* node, bool on) {
    if (!node || node->frameUpdates_ == on) return;
    node->frameUpdates_ = on;
    if (on) {
        updates_.push_back({node, ScreenRunner::instance().frameNumber()});
        return;
    }
    for (auto& u : updates_) {
        if (u.node == node) {
            u.node = nullptr;
            ++deadUpdates_;
        }
    }
    if (!running_) compact();
}

void Scheduler::runFrameUpdates(double dt) {
    uint64_t frame = ScreenRunner::instance().frameNumber();
    ++running_;
    // The count is fixed here, so updates switched on by onFrame wait for the next pass. Entries
    // are read by index because adding one may move the vector's storage.
    size_t count = updates_.size();
    for (size_t i = 0; i < count; ++i) {
        Node* node = updates_[i].node;
        if (!node || updates_[i].startFrame >= frame || !node->isRunning()) continue;
        // onFrame may drop the last other reference to its own node.
        Strong<Node> keep(node);
        node->onFrame(float(dt));
    }
    --running_;
    if (!running_) compact();
}

void Scheduler::runTimers(double dt) {
    uint64_t frame = ScreenRunner::instance().frameNumber();
    ++running_;
    size_t count = timers_.size();  // timers scheduled during the pass wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        // Each timer has its own heap block, so this pointer holds even if a handler schedules
        // more and timers_ grows.
        Timer* t = timers_[i].get();
        if (!t->target || t->startFrame >= frame || !t->target->isRunning()) continue;
        fire(*t, dt);
    }
    --running_;
    if (!running_) compact();
}

void Scheduler::fire(Timer& t, double dt) {
    Strong<Node> keep(t.target);
    t.gathered += dt;
    const uint64_t generation = t.generation;
    // One round for each firing that is due: with an interval of 0.1 s and 0.25 s gathered, it
    // fires at 0.25 and 0.15, then returns with 0.05 kept for the next frame.
    for (;;) {
        if (t.waitingFirst) {
            if (t.gathered + kTimeEpsilon < t.firstAt) return;
            t.gathered -= t.firstAt;
            t.waitingFirst = false;
        } else if (t.interval <= 0) {
            t.gathered = 0;
        } else {
            if (t.gathered + kTimeEpsilon < t.interval) return;
            t.gathered -= t.interval;
        }
        // This copy keeps the function alive while it runs, even if it cancels or replaces its own
        // timer, which drops the timer's reference.
        std::shared_ptr<Handler> handler = t.handler;
        (*handler)(float(t.interval > 0 ? t.interval : dt));
        // Cancelled or replaced by its own handler (or anything it called): no more now.
        if (!t.target || t.generation != generation) return;
        // `repeat` counts the firings after the first: with 2, `fired` reaches 3 on the third call
        // and the timer goes.
        if (t.repeat != kForever && ++t.fired > t.repeat) {
            remove(t);
            return;
        }
        // An interval of 0 is due in every round, so without this return the loop would not end.
        if (t.interval <= 0) return;  // once a frame
    }
}

void Scheduler::forget(Node* node) {
    if (!node) return;
    if (node->timerCount_ > 0)
        for (auto& t : timers_)
            if (t->target == node) remove(*t);
    setFrameUpdates(node, false);
    if (!running_) compact();
}

void Scheduler::clear() {
    for (auto& t : timers_) remove(*t);
    for (auto& u : updates_)
        if (u.node) u.node->frameUpdates_ = false;
    timers_.clear();
    updates_.clear();
    deadTimers_ = deadUpdates_ = 0;
}

void Scheduler::compact() {
    if (deadTimers_ > 0) {
        std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return !t->target; });
        deadTimers_ = 0;
    }
    if (deadUpdates_ > 0) {
        std::erase_if(updates_, [](const FrameUpdate& u) { return !u.node; });
        deadUpdates_ = 0;
    }
}

}  // namespace engine
