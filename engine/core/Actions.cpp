/*
 * Changes a node's properties over time and joins such changes into sequences, groups and loops.
 * The single effects are TimedActions: takeStartValues() reads the node when the action starts,
 * then update() receives the fraction of the time that has passed, 1 in the last call. The
 * composites drive their children through the same start, advance and stop calls on their own
 * target, and hand unused time on through `leftover`. A callback in a child may stop the whole
 * composite, so they look at isRunning() after advancing a child and before going on.
 */
#include "engine/core/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"

namespace engine {

namespace {
// Rounding can leave the result slightly off b even at f = 1, so the updates that use this set the
// end value itself once f reaches 1.
float lerp(float a, float b, double f) {
    return float(a + (b - a) * f);
}
// For f in [0, 1] the result lies between a and b, so it fits a byte. Halves round up: 0 to 255 at
// f = 0.5 is 127.5 and gives 128.
uint8_t lerpByte(uint8_t a, uint8_t b, double f) {
    return uint8_t(std::lround(a + (double(b) - a) * f));
}
}  // namespace

// --- Move ---------------------------------------------------------------------------

Strong<Move> Move::to(double duration, Vec2 p) {
    return Strong<Move>::adopt(new Move(duration, p, false));
}
Strong<Move> Move::by(double duration, Vec2 delta) {
    return Strong<Move>::adopt(new Move(duration, delta, true));
}
Move::Move(double duration, Vec2 value, bool relative)
    : TimedAction(duration), value_(value), relative_(relative) {}

Strong<Move> Move::reversed() const {
    if (!relative_) {
        log(LogLevel::Warn, "engine", "reversed() of an absolute move gives a move by 0");
        return Move::by(duration(), {});
    }
    return Move::by(duration(), -value_);
}

void Move::takeStartValues() {
    start_ = previous_ = target()->position();
}

void Move::update(double f) {
    Node* node = target();
    if (!relative_) {
        node->setPosition(f >= 1 ? value_
                                 : Vec2{lerp(start_.x, value_.x, f), lerp(start_.y, value_.y, f)});
        return;
    }
    // Whatever else moved the node since this move's last update shifts its start, so
    // several relative moves add up.
    start_ += node->position() - previous_;
    // With a move by 10 from 0, f = 0.5 puts the node at 5. If something else then pushes it to 8,
    // the next update shifts the start to 3 and the move ends at 13: its own 10 plus the push of
    // 3.
    Vec2 p = start_ + Vec2{float(value_.x * f), float(value_.y * f)};
    node->setPosition(p);
    // Without this the move's own step would count as a push from outside at the next update.
    previous_ = p;
}

// --- Hop ----------------------------------------------------------------------------

Strong<Hop> Hop::to(double duration, Vec2 p, float height, int count) {
    return Strong<Hop>::adopt(new Hop(duration, p, height, count, false));
}
Strong<Hop> Hop::by(double duration, Vec2 delta, float height, int count) {
    return Strong<Hop>::adopt(new Hop(duration, delta, height, count, true));
}
Hop::Hop(double duration, Vec2 value, float height, int count, bool relative)
    : TimedAction(duration), value_(value), height_(height), count_(count), relative_(relative) {
    // A count of 0 is valid: the lift stays 0 and the hop becomes a straight move.
    if (count_ < 0) {
        logf(LogLevel::Warn, "engine", "hop count %d taken as 0", count);
        count_ = 0;
    }
}

void Hop::takeStartValues() {
    start_ = previous_ = target()->position();
}

void Hop::update(double f) {
    Node* node = target();
    // g runs from 0 to 1 within each hop, and 4·g·(1 − g) peaks at 1 in its middle. With 2 hops of
    // height 40, f = 0.25 gives g = 0.5 and a lift of 40, and f = 0.5 gives g = 0, back on the
    // path.
    double g = f >= 1 ? 0.0 : std::fmod(f * count_, 1.0);
    float lift = float(height_ * 4 * g * (1 - g));
    Vec2 delta = relative_ ? value_ : value_ - start_;
    if (relative_) start_ += node->position() - previous_;
    Vec2 p = f >= 1 && !relative_ ? value_
                                  : start_ + Vec2{float(delta.x * f), float(delta.y * f) + lift};
    node->setPosition(p);
    // The lift is part of the stored position, so a relative hop does not take its own arc for a
    // push from outside.
    previous_ = p;
}

// --- Scale, Turn, Fade, Tint ---------------------------------------------------------

Strong<Scale> Scale::to(double duration, float s) {
    return Strong<Scale>::adopt(new Scale(duration, s, s));
}
Strong<Scale> Scale::to(double duration, float sx, float sy) {
    return Strong<Scale>::adopt(new Scale(duration, sx, sy));
}
Scale::Scale(double duration, float sx, float sy) : TimedAction(duration), endX_(sx), endY_(sy) {}
void Scale::takeStartValues() {
    startX_ = target()->scaleX();
    startY_ = target()->scaleY();
}
// Works from the scale read at the start, so a change made by other code meanwhile is overwritten
// at the next update, unlike with a relative move.
void Scale::update(double f) {
    if (f >= 1)
        target()->setScale(endX_, endY_);
    else
        target()->setScale(lerp(startX_, endX_, f), lerp(startY_, endY_, f));
}

Strong<Turn> Turn::to(double duration, float degrees) {
    return Strong<Turn>::adopt(new Turn(duration, degrees, false));
}
Strong<Turn> Turn::by(double duration, float degrees) {
    return Strong<Turn>::adopt(new Turn(duration, degrees, true));
}
Turn::Turn(double duration, float degrees, bool relative)
    : TimedAction(duration), value_(degrees), relative_(relative) {}
void Turn::takeStartValues() {
    start_ = target()->rotation();
    if (relative_) {
        delta_ = value_;
        return;
    }
    // fmod keeps the sign of the difference, so d lies between −360 and 360 and one correction is
    // enough. From 350 to 10, d is −340 and becomes 20. A half turn always goes the negative way:
    // 180 becomes −180.
    double d = std::fmod(double(value_) - start_, 360.0);
    if (d >= 180) d -= 360;
    if (d < -180) d += 360;
    delta_ = float(d);
}
void Turn::update(double f) {
    // The angle asked for is written at the end, not the running sum: the turn from 350 to 10
    // passes through 360 and would otherwise stop at 370.
    if (f >= 1 && !relative_)
        target()->setRotation(value_);
    else
        target()->setRotation(float(start_ + delta_ * f));
}

Strong<Fade> Fade::to(double duration, uint8_t opacity) {
    return Strong<Fade>::adopt(new Fade(duration, opacity));
}
Strong<Fade> Fade::in(double duration) {
    return to(duration, 255);
}
Strong<Fade> Fade::out(double duration) {
    return to(duration, 0);
}
Fade::Fade(double duration, uint8_t opacity) : TimedAction(duration), end_(opacity) {}
void Fade::takeStartValues() {
    start_ = target()->opacity();
}
void Fade::update(double f) {
    target()->setOpacity(f >= 1 ? end_ : lerpByte(start_, end_, f));
}

Strong<Tint> Tint::to(double duration, Color color) {
    return Strong<Tint>::adopt(new Tint(duration, color));
}
Tint::Tint(double duration, Color color) : TimedAction(duration), end_(color) {}
void Tint::takeStartValues() {
    start_ = target()->color();
}
void Tint::update(double f) {
    if (f >= 1) {
        target()->setColor(end_);
        return;
    }
    target()->setColor({lerpByte(start_.r, end_.r, f), lerpByte(start_.g, end_.g, f),
                        lerpByte(start_.b, end_.b, f)});
}

// --- Instant kinds -------------------------------------------------------------------

Strong<Wait> Wait::of(double duration) {
    return Strong<Wait>::adopt(new Wait(duration));
}

Strong<Call> Call::of(std::function<void()> fn) {
    // The wrapper is itself a non-empty function, so the test in update() would not notice an
    // empty `fn`; it has to be tested in here.
    return Strong<Call>::adopt(new Call([fn = std::move(fn)](Node*) {
        if (fn) fn();
    }));
}
Strong<Call> Call::of(std::function<void(Node*)> fn) {
    return Strong<Call>::adopt(new Call(std::move(fn)));
}
Call::Call(std::function<void(Node*)> fn) : TimedAction(0), fn_(std::move(fn)) {}
void Call::update(double) {
    // The length is 0, so this runs once per start, at the first advance. advance() holds a
    // reference to the action meanwhile, so fn_ outlives a callback that drops the last other one.
    if (fn_) fn_(target());
}

Strong<SetVisible> SetVisible::of(bool visible) {
    return Strong<SetVisible>::adopt(new SetVisible(visible));
}
void SetVisible::update(double) {
    target()->setVisible(visible_);
}

Strong<Detach> Detach::of() {
    return Strong<Detach>::adopt(new Detach());
}
void Detach::update(double) {
    // The clean-up may stop this action while update() is still on the stack; advance() checks for
    // that afterwards.
    if (target()->parent()) target()->removeFromParent(true);
}

Strong<SetPosition> SetPosition::of(Vec2 p) {
    return Strong<SetPosition>::adopt(new SetPosition(p));
}
void SetPosition::update(double) {
    target()->setPosition(p_);
}

// --- Chain ---------------------------------------------------------------------------

namespace {
// Takes null children out once, at construction, so that Chain and Together can use each element
// unchecked. The order of the rest is kept, which Chain depends on.
ActionList withoutNulls(ActionList actions, const char* kind) {
    size_t before = actions.size();
    std::erase_if(actions, [](const Strong<Action>& a) { return !a; });
    if (actions.size() != before)
        logf(LogLevel::Warn, "engine", "%s: %zu null actions left out", kind,
             before - actions.size());
    return actions;
}
}  // namespace

Chain::Chain(ActionList actions) : actions_(withoutNulls(std::move(actions), "Chain")) {}

// One endless child makes the sum infinite, which equals kForever.
double Chain::duration() const {
    double total = 0;
    for (const auto& a : actions_) total += a->duration();
    return total;
}

void Chain::doStart() {
    current_ = 0;
    if (!actions_.empty()) actions_[0]->start(target());
}

// For a wait of 0.5 s, a call and a move of 1 s, a first dt of 0.6 ends the wait with 0.1 left;
// the call uses none of it, and the move starts and advances by 0.1, all in one update. An empty
// chain ends at once and gives back the whole dt.
bool Chain::doAdvance(double dt, double& leftover) {
    double remaining = dt;
    while (current_ < actions_.size()) {
        double left = 0;
        bool ended = actions_[current_]->advance(remaining, left);
        // The stop hook has run by now, so starting the next child would leave it running with
        // nothing to stop it. The value returned does not matter here, as advance() reports the
        // end itself.
        if (!isRunning()) return true;
        if (!ended) return false;
        ++current_;
        remaining = left;
        if (current_ < actions_.size()) actions_[current_]->start(target());
    }
    leftover = remaining;
    return true;
}

void Chain::doStop() {
    // After a natural end current_ is past the last child and there is nothing to stop. On an
    // early stop the later children have not been started in this run.
    if (current_ < actions_.size()) actions_[current_]->stop();
}

// --- Together ------------------------------------------------------------------------

Together::Together(ActionList actions) : actions_(withoutNulls(std::move(actions), "Together")) {}

double Together::duration() const {
    double longest = 0;
    for (const auto& a : actions_) longest = std::max(longest, a->duration());
    return longest;
}

void Together::doStart() {
    // Filled before any child starts, so that doStop() can index it even if a start hook stops the
    // group.
    ended_.assign(actions_.size(), false);
    for (auto& a : actions_) a->start(target());
}

bool Together::doAdvance(double dt, double& leftover) {
    bool allEnded = true;
    double lastLeft = dt;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (ended_[i]) continue;
        double left = 0;
        if (actions_[i]->advance(dt, left)) {
            ended_[i] = true;
            // The child that ended last has the least time left, and that is what the group did
            // not use. Children of 0.3 s and 0.5 s given a first dt of 0.6 leave 0.3 and 0.1, so
            // the group reports 0.1. An empty group reports all of dt.
            lastLeft = std::min(lastLeft, left);
        } else {
            allEnded = false;
        }
        if (!isRunning()) return true;
    }
    if (!allEnded) return false;
    leftover = lastLeft;
    return true;
}

void Together::doStop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!ended_[i]) actions_[i]->stop();
}

// --- Loop, LoopForever ---------------------------------------------------------------

Strong<Loop> Loop::of(Strong<Action> action, int count) {
    return Strong<Loop>::adopt(new Loop(std::move(action), count));
}

Loop::Loop(Strong<Action> action, int count) : action_(std::move(action)), count_(count) {
    if (!action_) log(LogLevel::Warn, "engine", "Loop of a null action does nothing");
    if (count_ < 0) {
        logf(LogLevel::Warn, "engine", "Loop count %d taken as 0", count);
        count_ = 0;
    }
}

double Loop::duration() const {
    return action_ ? action_->duration() * count_ : 0;
}

void Loop::doStart() {
    run_ = 0;
    if (action_ && count_ > 0) action_->start(target());
}

// A child of 0.2 s with count 3 and a first dt of 0.5 finishes two runs and goes 0.1 s into the
// third. A child that takes no time uses up none of dt, so all its runs happen in a single update.
bool Loop::doAdvance(double dt, double& leftover) {
    double remaining = dt;
    if (!action_ || count_ == 0) {
        leftover = dt;
        return true;
    }
    for (;;) {
        double left = 0;
        bool ended = action_->advance(remaining, left);
        if (!isRunning()) return true;
        if (!ended) return false;
        if (++run_ >= count_) {
            leftover = left;
            return true;
        }
        remaining = left;
        action_->start(target());
    }
}

void Loop::doStop() {
    // Also reached at the natural end, where the child has stopped already and this call does
    // nothing.
    if (action_) action_->stop();
}

Strong<LoopForever> LoopForever::of(Strong<Action> action) {
    return Strong<LoopForever>::adopt(new LoopForever(std::move(action)));
}

LoopForever::LoopForever(Strong<Action> action) : action_(std::move(action)) {
    if (!action_) log(LogLevel::Warn, "engine", "LoopForever of a null action does nothing");
}

void LoopForever::doStart() {
    if (action_) action_->start(target());
}

// Does not end by itself, not even with a null child, so `leftover` is not set; only a stop from
// outside or from a callback finishes it.
bool LoopForever::doAdvance(double dt, double&) {
    if (!action_) return false;
    double remaining = dt;
    for (;;) {
        double left = 0;
        bool ended = action_->advance(remaining, left);
        if (!isRunning()) return true;
        if (!ended) return false;
        // Restarted before the check below, so that a child without length is ready to run again
        // in the next frame.
        action_->start(target());
        // A run that used no time would loop here for ever: one run a frame.
        if (left >= remaining) return false;
        remaining = left;
    }
}

void LoopForever::doStop() {
    if (action_) action_->stop();
}

// --- Flipbook --------------------------------------------------------------------------

Strong<Flipbook> Flipbook::of(std::vector<Strong<SpriteFrame>> frames, double delay) {
    return Strong<Flipbook>::adopt(new Flipbook(std::move(frames), delay));
}

// The base class is initialised first, so the frames are counted before the vector is moved from.
// A negative delay counts as 0, which makes the action instant.
Flipbook::Flipbook(std::vector<Strong<SpriteFrame>> frames, double delay)
    : TimedAction(double(frames.size()) * std::max(0.0, delay)),
      frames_(std::move(frames)),
      delay_(std::max(0.0, delay)) {
    std::erase_if(frames_, [](const Strong<SpriteFrame>& f) { return !f; });
}

void Flipbook::takeStartValues() {
    sprite_ = dynamic_cast<Sprite*>(target());
    // No frame has index −1, so the first update after each start shows its frame, also on a
    // restart.
    shown_ = -1;
    if (!sprite_) log(LogLevel::Warn, "engine", "Flipbook on a node that is not a sprite ignored");
}

void Flipbook::update(double f) {
    if (!sprite_ || frames_.empty()) return;
    long last = long(frames_.size()) - 1;
    long k = last;
    // With a delay of 0.1, an elapsed time of 0.25 gives frame 2. The tolerance lets a time just
    // short of a boundary through summing noise count as having reached it. A delay of 0 skips the
    // division and goes straight to the last frame.
    if (f < 1 && delay_ > 0)
        k = std::min(last, long(std::floor(elapsed() / delay_ + kTimeEpsilon)));
    if (k != shown_) {
        sprite_->showFrame(frames_[size_t(k)].get());
        shown_ = k;
    }
}

// --- EaseOutExpo ---------------------------------------------------------------------

Strong<EaseOutExpo> EaseOutExpo::of(Strong<Action> action) {
    return Strong<EaseOutExpo>::adopt(new EaseOutExpo(std::move(action)));
}

EaseOutExpo::EaseOutExpo(Strong<Action> action) : action_(std::move(action)) {
    if (!action_) log(LogLevel::Warn, "engine", "EaseOutExpo of a null action does nothing");
}

double EaseOutExpo::duration() const {
    return action_ ? action_->duration() : 0;
}

// Fast at first, then slow: f = 0.1 gives 0.5 and f = 0.5 gives about 0.969. The formula itself
// reaches only about 0.999 at f = 1, so the end is set apart.
double EaseOutExpo::ease(double f) {
    return f >= 1 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * f);
}

void EaseOutExpo::doStart() {
    elapsed_ = eased_ = 0;
    childEnded_ = false;
    if (action_) action_->start(target());
}

bool EaseOutExpo::doAdvance(double dt, double& leftover) {
    if (!action_) {
        leftover = dt;
        return true;
    }
    double total = action_->duration();
    // This also keeps the division by `total` below away from 0 and infinity. The child's own
    // leftover is passed on as it is.
    if (!(total > 0) || total == kForever) {
        // Nothing to ease: a child without length runs as it is.
        return action_->advance(dt, leftover);
    }
    elapsed_ += dt;
    bool reached = elapsed_ + kTimeEpsilon >= total;
    // The child's clock runs at the eased pace; at the end it gets whatever it still lacks.
    double target = reached ? total + kTimeEpsilon : ease(elapsed_ / total) * total;
    // The child gets the difference between two eased times. With a child of 2 s, 0.2 s of real
    // time puts its clock at 1.0 and 0.4 s at 1.5, so the second step is 0.5. The last target lies
    // slightly past the total, so that rounding in the summed steps does not leave the child short
    // of its end.
    double step = std::max(0.0, target - eased_);
    eased_ = target;
    if (!childEnded_) {
        double ignored = 0;
        childEnded_ = action_->advance(step, ignored);
        if (!isRunning()) return true;
    }
    if (!reached) return false;
    // Covers a child that has still not ended at its full time, so that it does not stay running
    // after the wrapper.
    if (!childEnded_) action_->stop();
    // Measured on the real clock, not the eased one, since a chain hands this time to its next
    // child.
    leftover = std::max(0.0, elapsed_ - total);
    return true;
}

void EaseOutExpo::doStop() {
    if (action_) action_->stop();
}

// --- CustomAction --------------------------------------------------------------------

void CustomAction::takeStartValues() {
    // start() has set the target and the clock is back at 0 by now, so onStart() can read both.
    onStart(*target());
}

}  // namespace engine
