/*
 * Turns scripted finger and keyboard actions into events queued on the dispatcher. Touch calls all
 * go through `send`, which also keeps `last_` up to date so that `cancel` knows where a finger is.
 * Nothing is dispatched until a frame runs, which `tap` and `drag` bring about through
 * `stepFrame_`.
 */
#include "engine/input/TouchInjector.h"

#include <algorithm>

namespace engine {

TouchInjector::TouchInjector(TouchDispatcher& dispatcher, std::function<void()> stepFrame)
    : dispatcher_(dispatcher), stepFrame_(std::move(stepFrame)) {}

void TouchInjector::send(TouchPhase phase, const std::vector<TouchPoint>& points) {
    for (const TouchPoint& p : points) {
        auto it = std::find_if(last_.begin(), last_.end(),
                               [&](const TouchPoint& q) { return q.id == p.id; });
        // An ended finger is forgotten, so `last_` has at most one entry per id.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            if (it != last_.end()) last_.erase(it);
        } else if (it != last_.end()) {
            it->location = p.location;
        } else {
            last_.push_back(p);
        }
    }
    dispatcher_.queue(TouchEvent{phase, points});
}

void TouchInjector::down(int id, Vec2 location) {
    send(TouchPhase::Began, {{id, location}});
}

void TouchInjector::move(int id, Vec2 location) {
    send(TouchPhase::Moved, {{id, location}});
}

void TouchInjector::up(int id, Vec2 location) {
    send(TouchPhase::Ended, {{id, location}});
}

void TouchInjector::cancel(int id) {
    auto it =
        std::find_if(last_.begin(), last_.end(), [&](const TouchPoint& q) { return q.id == id; });
    // A finger that is not in `last_` is cancelled at a default location.
    Vec2 where = it != last_.end() ? it->location : Vec2{};
    send(TouchPhase::Cancelled, {{id, where}});
}

void TouchInjector::down(const std::vector<TouchPoint>& points) {
    send(TouchPhase::Began, points);
}

void TouchInjector::move(const std::vector<TouchPoint>& points) {
    send(TouchPhase::Moved, points);
}

void TouchInjector::up(const std::vector<TouchPoint>& points) {
    send(TouchPhase::Ended, points);
}

void TouchInjector::tap(Vec2 location, int id) {
    down(id, location);
    // Without a step function, the down and the up wait in the queue together.
    if (stepFrame_) stepFrame_();
    up(id, location);
    if (stepFrame_) stepFrame_();
}

void TouchInjector::drag(Vec2 from, Vec2 to, int moves, int id) {
    down(id, from);
    if (stepFrame_) stepFrame_();
    // Four moves from x 0 to 100 give 25, 50, 75 and 100. With zero moves the loop is skipped, so
    // nothing is divided by zero.
    for (int i = 1; i <= moves; ++i) {
        float f = float(i) / float(moves);
        move(id, from + (to - from) * f);
        if (stepFrame_) stepFrame_();
    }
    up(id, to);
    if (stepFrame_) stepFrame_();
}

void TouchInjector::type(std::string utf8) {
    dispatcher_.queueText(std::move(utf8));
}

void TouchInjector::backspace() {
    dispatcher_.queueKey(EditKey::Backspace);
}

void TouchInjector::enter() {
    dispatcher_.queueKey(EditKey::Enter);
}

}  // namespace engine
