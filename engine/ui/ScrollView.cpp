/*
 * Scrolls a container node inside a view by dragging, coasting and timed motions. The container's
 * position is the scroll offset itself, so code and touches change the same value. A touch goes
 * through began, moved and released; from there a coast or a glide back into bounds may start,
 * which onFrame advances. A coast and a timed motion never run together, and starting or setting
 * an offset from code cancels a drag in progress. clock_ adds up frame times and stamps the
 * samples from which the release speed is taken.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Canvas.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/TimeTolerance.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

ScrollView::ScrollView() {
    setPlacedByCorner(true);
    setAnchor({0.5f, 0.5f});
    listener_ = TouchListener::create();
    listener_->setTier(TouchListener::Tier::Plain);
    listener_->setWatchesClaimsInside(true);
    // The callbacks capture a bare this, so the listener must not stay registered beyond the
    // view's life; the destructor sees to that.
    listener_->onBegan = [this](const Touch& t) { return began(t); };
    listener_->onMoved = [this](const Touch& t) { moved(t); };
    listener_->onEnded = [this](const Touch&) { released(); };
}

ScrollView::~ScrollView() {
    if (listener_->node()) {
        // The dispatcher may be absent by now, hence the null check.
        if (TouchDispatcher* d = TouchDispatcher::installed()) d->remove(listener_.get());
    }
}

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    return createWith<ScrollView>(
        [&](ScrollView& v) { return v.initWithViewSize(viewSize, container); });
}

bool ScrollView::initWithViewSize(Size viewSize, Node* container) {
    setViewSize(viewSize);
    if (!container) {
        container = Node::create();
        // A container the size of the view has both bounds at 0 on each axis, so there is nothing
        // to scroll until it grows.
        container->setContentSize(viewSize);
    }
    setContainer(container);
    return init();
}

void ScrollView::setContainer(Node* container) {
    if (!container) {
        log(LogLevel::Warn, "engine", "scroll view: a null container ignored");
        return;
    }
    if (container_.get() == container) return;
    // The old container may have been moved to another parent meanwhile; then it is left there.
    if (container_ && container_->parent() == this) container_->removeFromParent();
    // A running motion holds offsets meant for the old container and must not be applied to the
    // new one.
    stopMotion();
    container_ = container;
    if (container->parent()) container->removeFromParent(false);
    addChild(container);
}

void ScrollView::onEnter() {
    Node::onEnter();
    // The check keeps a view that enters again from registering its listener twice.
    if (!listener_->node()) TouchDispatcher::instance().add(this, listener_.get());
    setFrameUpdates(true);
}

void ScrollView::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    if (!on) {
        dragging_ = false;
        // A finger still down is marked as cancelled, so switching touches on again under it does
        // not resume the drag. -1 means no touch is held.
        dragCancelled_ = dragTouch_ != -1;
    }
}

// --- Offsets set by code --------------------------------------------------------------

Vec2 ScrollView::contentOffset() const {
    return container_ ? container_->position() : Vec2{};
}

// The offset is not clamped: code may place the content outside its bounds.
void ScrollView::setContentOffset(Vec2 offset) {
    stopMotion();
    if (container_) container_->setPosition(offset);
}

void ScrollView::setContentOffset(Vec2 offset, double duration) {
    // Zero, negative and NaN durations all jump straight to the target.
    if (!(duration > 0)) {
        setContentOffset(offset);
        return;
    }
    stopMotion();
    moving_ = true;
    motion_ = {contentOffset(), offset, duration, 0, ScreenRunner::instance().frameNumber()};
}

void ScrollView::stopMotion() {
    moving_ = false;
    coasting_ = false;
    velocity_ = {};
    // A finger still on the view would otherwise move the content against the offset set by code.
    // Its drag stays cancelled until a new touch begins.
    if (dragTouch_ != -1) {
        dragging_ = false;
        dragCancelled_ = true;
    }
}

bool ScrollView::isMoving() const {
    return dragging_ || coasting_ || moving_;
}

// --- Bounds -----------------------------------------------------------------------------

bool ScrollView::allows(bool horizontal) const {
    if (direction_ == Direction::Both) return true;
    return horizontal ? direction_ == Direction::Horizontal : direction_ == Direction::Vertical;
}

// With a view of 300, content of 500 may move between -200 and 0. Scale counts by its absolute
// value, so a mirrored container has the same range.
ScrollView::Bounds ScrollView::bounds(bool horizontal) const {
    const Size view = viewSize();
    if (!container_) return {0, 0};
    const Size c = container_->contentSize();
    if (horizontal) {
        const float content = c.width * std::fabs(container_->scaleX());
        return {std::min(view.width - content, 0.0f), 0};
    }
    const float content = c.height * std::fabs(container_->scaleY());
    // A view of 300 with content of 200 gives lo = hi = 100, a single resting place.
    const float lo = view.height - content;
    // A container shorter than the view rests with its top at the view's top.
    return {lo, std::max(lo, 0.0f)};
}

// An axis that may not scroll passes through unchanged, so callers comparing the result with the
// input never see it as out of bounds.
Vec2 ScrollView::clampedIntoBounds(Vec2 offset) const {
    Vec2 out = offset;
    if (allows(true)) {
        Bounds b = bounds(true);
        out.x = std::clamp(offset.x, b.lo, b.hi);
    }
    if (allows(false)) {
        Bounds b = bounds(false);
        out.y = std::clamp(offset.y, b.lo, b.hi);
    }
    return out;
}

// Beyond a bound the content follows at half speed: with hi at 0, a free offset of 40 shows as 20.
float ScrollView::rubber(float free, Bounds b) const {
    if (free < b.lo) return b.lo + (free - b.lo) / 2;
    if (free > b.hi) return b.hi + (free - b.hi) / 2;
    return free;
}

// The inverse of rubber, for a drag that takes hold of content already outside: a shown 20 becomes
// a free 40, and 10 more makes 50, shown as 25.
float ScrollView::unrubber(float offset, Bounds b) const {
    if (offset < b.lo) return b.lo + (offset - b.lo) * 2;
    if (offset > b.hi) return b.hi + (offset - b.hi) * 2;
    return offset;
}

// --- Dragging ---------------------------------------------------------------------------

Rect ScrollView::worldClipRect() const {
    const Size s = viewSize();
    return worldTransform().applyToRect({0, 0, s.width, s.height});
}

Vec2 ScrollView::toViewSpace(Vec2 worldPoint) const {
    return convertToNodeSpace(worldPoint);
}

bool ScrollView::began(const Touch& touch) {
    if (!touchEnabled_ || !container_ || !isShownWithAncestors()) return false;
    if (!worldClipRect().contains(touch.location) || !isPointShown(this, touch.location))
        return false;
    // A touch on a moving list stops it.
    moving_ = false;
    coasting_ = false;
    velocity_ = {};
    dragTouch_ = touch.id;
    dragging_ = false;
    dragCancelled_ = false;
    dragStart_ = toViewSpace(touch.location);
    samples_.clear();
    // This first sample is the starting point for the speed when the drag is younger than the
    // velocity window.
    samples_.push_back({clock_, contentOffset()});
    return true;
}

void ScrollView::moved(const Touch& touch) {
    if (touch.id != dragTouch_ || dragCancelled_ || !touchEnabled_ || !container_) return;
    const Vec2 here = toViewSpace(touch.location);
    if (!dragging_) {
        if (here.distance(dragStart_) <= kDeadZone) return;
        // Past the dead zone: the view takes the touch over from buttons inside it, and
        // follows the finger from here on, without a jump.
        dragging_ = true;
        const Vec2 o = contentOffset();
        freeOffset_ = {unrubber(o.x, bounds(true)), unrubber(o.y, bounds(false))};
        TouchDispatcher::instance().takeOver(touch.id, listener_.get());
        return;
    }
    // Both points are converted, so the step is measured in the view's own units even when the
    // view is scaled.
    const Vec2 delta = here - toViewSpace(touch.previousLocation);
    Vec2 offset = contentOffset();
    if (allows(true)) {
        // The finger's movement adds up in the free offset and rubber is applied to the total;
        // damping the shown offset instead would damp it again with each move.
        freeOffset_.x += delta.x;
        offset.x = rubber(freeOffset_.x, bounds(true));
    }
    if (allows(false)) {
        freeOffset_.y += delta.y;
        offset.y = rubber(freeOffset_.y, bounds(false));
    }
    container_->setPosition(offset);
    samples_.push_back({clock_, offset});
    // Drops the front sample only while the next one is already old enough to mark the start of
    // the window, so released still finds its reference sample.
    while (samples_.size() > 2 && samples_[1].time <= clock_ - kVelocityWindow + kTimeEpsilon)
        samples_.pop_front();
}

void ScrollView::released() {
    // Read before the flags are reset; a mere tap or a cancelled drag ends below without a coast.
    const bool wasDragging = dragging_ && !dragCancelled_;
    dragTouch_ = -1;
    dragging_ = false;
    dragCancelled_ = false;
    if (!wasDragging) return;
    const Vec2 offset = contentOffset();
    // Content let go outside its bounds glides back at once and gets no speed from the drag.
    if (clampedIntoBounds(offset) != offset) {
        startGlideIfOutside();
        return;
    }
    // The mean speed over the last stretch of the drag.
    // The mean speed over the last stretch of the drag: from the offset at its start (the
    // last sample at or before it; the drag's first when the drag is younger).
    const Sample* from = &samples_.front();
    for (const Sample& s : samples_) {
        if (s.time <= clock_ - kVelocityWindow + kTimeEpsilon) from = &s;
    }
    // Divides by the whole window even if the drag is younger, so a very short flick neither
    // divides by almost nothing nor gains a huge speed.
    velocity_ = (offset - from->offset) * float(1.0 / kVelocityWindow);
    samples_.clear();
    coasting_ = velocity_.length() >= kStopSpeed;
}

// Does nothing when the content is inside; otherwise a timed motion to the nearest allowed offset
// replaces any coast.
void ScrollView::startGlideIfOutside() {
    const Vec2 offset = contentOffset();
    const Vec2 target = clampedIntoBounds(offset);
    if (target == offset) return;
    coasting_ = false;
    velocity_ = {};
    moving_ = true;
    motion_ = {offset, target, kGlideBack, 0, ScreenRunner::instance().frameNumber()};
}

// --- Per frame --------------------------------------------------------------------------

void ScrollView::onFrame(float dt) {
    // Runs ahead of the early returns because the samples of a drag need the time even when
    // nothing else moves.
    clock_ += dt;
    if (!container_) return;
    if (moving_) {
        // Motions first advance in the frame after the one that started them.
        if (ScreenRunner::instance().frameNumber() == motion_.startFrame) return;
        motion_.elapsed += dt;
        if (motion_.elapsed >= motion_.duration - kTimeEpsilon) {
            moving_ = false;
            // Sets the exact target, so rounding in the steps leaves no remainder.
            container_->setPosition(motion_.to);
        } else {
            const float f = float(motion_.elapsed / motion_.duration);
            container_->setPosition(motion_.from + (motion_.to - motion_.from) * f);
        }
        return;
    }
    if (coasting_) {
        Vec2 offset = contentOffset() + velocity_ * dt;
        if (!allows(true)) offset.x = contentOffset().x;
        if (!allows(false)) offset.y = contentOffset().y;
        container_->setPosition(offset);
        // Raising the decay to dt * 60 makes it independent of the frame rate: two frames of 1/60
        // s slow the coast as much as one of 1/30 s.
        velocity_ *= std::pow(kInertiaDecay, dt * 60.0f);
        if (velocity_.length() < kStopSpeed) coasting_ = false;
        // Comes after the speed test, so a coast that has just run out beyond a bound is brought
        // back too.
        if (clampedIntoBounds(offset) != offset) startGlideIfOutside();
    }
}

// --- Drawing ----------------------------------------------------------------------------

void ScrollView::visit(Canvas& canvas, const Transform& parentToWorld) {
    if (!isVisible()) return;
    if (!clipping_) {
        Node::visit(canvas, parentToWorld);
        return;
    }
    const Size s = viewSize();
    // The clip is pushed in world space around the whole of Node::visit, so it covers the subtree;
    // each push needs its pop, which is why the invisible case returns earlier.
    canvas.pushClip((parentToWorld * localTransform()).applyToRect({0, 0, s.width, s.height}));
    Node::visit(canvas, parentToWorld);
    canvas.popClip();
}

}  // namespace engine
