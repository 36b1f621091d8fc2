/*
 * Turns a finger's x, or a value set by code, into a number within a range and draws it as track,
 * partial fill and thumb. Touches reach began and moved through the listener, which onEnter
 * registers; both go by way of setFromX to apply, where the setters also end. The thumb's place is
 * not stored: thumbCentre works it out from the value for hit-testing and drawing alike, so the
 * two cannot disagree.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/input/Clipping.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/ui/FramePart.h"

namespace engine {

Slider::Slider() {
    setAnchor({0.5f, 0.5f});
    listener_ = TouchListener::create();
    listener_->setTier(TouchListener::Tier::Control);
    listener_->setSwallows(true);
    listener_->onBegan = [this](const Touch& t) { return began(t); };
    listener_->onMoved = [this](const Touch& t) { moved(t); };
}

Slider::~Slider() {
    // The listener's callbacks hold a bare this, so it has to leave the dispatcher before the
    // slider is gone. With no dispatcher installed there is nothing to leave.
    if (listener_->node()) {
        if (TouchDispatcher* d = TouchDispatcher::installed()) d->remove(listener_.get());
    }
}

Slider* Slider::create(std::string_view track, std::string_view fill, std::string_view thumb) {
    SpriteFrameCache& cache = SpriteFrameCache::instance();
    for (std::string_view name : {track, fill, thumb}) {
        if (!cache.frame(name)) {
            logOnce(LogLevel::Warn, "engine", "slider:" + std::string(name),
                    "slider: no frame named \"" + std::string(name) + "\"");
            return nullptr;
        }
    }
    return createWithFrames(cache.frame(track), cache.frame(fill), cache.frame(thumb));
}

Slider* Slider::createWithFrames(SpriteFrame* track, SpriteFrame* fill, SpriteFrame* thumb) {
    return createWith<Slider>([&](Slider& s) { return s.initWithFrames(track, fill, thumb); });
}

bool Slider::initWithFrames(SpriteFrame* track, SpriteFrame* fill, SpriteFrame* thumb) {
    if (!track || !fill || !thumb) {
        log(LogLevel::Warn, "engine", "slider set-up with a null frame failed");
        return false;
    }
    track_ = track;
    fill_ = fill;
    thumb_ = thumb;
    // The track alone sets the size, so at either end half of the thumb's width sticks out beyond
    // the node.
    setContentSize(track->size());
    return init();
}

void Slider::onEnter() {
    Node::onEnter();
    // Entering again while the listener is still attached must not register it twice.
    if (!listener_->node()) TouchDispatcher::instance().add(this, listener_.get());
}

// --- Values -----------------------------------------------------------------------------

void Slider::apply(float value) {
    // NaN compares false with both limits, so clamp would let it through.
    if (std::isnan(value)) value = minimum_;
    // A maximum below the minimum leaves one possible value: the minimum.
    value_ = std::clamp(value, minimum_, std::max(minimum_, maximum_));
    if (handler_) {
        // The handler may drop the last reference to this slider or install another handler. The
        // strong reference and the copy keep both alive until the call returns.
        Strong<Slider> keep(this);
        Handler handler = handler_;
        handler(this);
    }
}

void Slider::setMinimum(float minimum) {
    // A range set minimum first may pass through a maximum below it: not an error.
    minimum_ = minimum;
    // Going from 0..1 to 5..10, minimum first, gives the value 5 while the maximum is still 1;
    // setMaximum(10) then keeps 5. The handler runs at both steps.
    apply(value_);
}

void Slider::setMaximum(float maximum) {
    maximum_ = maximum;
    apply(value_);
}

void Slider::setValue(float value) {
    apply(value);
}

// --- Geometry ---------------------------------------------------------------------------

Size Slider::thumbSize() const {
    return thumb_ ? thumb_->size() : Size{};
}

Vec2 Slider::thumbCentre() const {
    const Size s = contentSize();
    const float range = std::max(minimum_, maximum_) - minimum_;
    // For a range of 10 to 30, value 15 and width 200, f is 0.25 and the centre is at x 50. An
    // empty range puts the thumb at the left end instead of dividing by zero.
    const float f = range > 0 ? (value_ - minimum_) / range : 0;
    return {f * s.width, s.height / 2};
}

// The inverse of thumbCentre: x 50 of 200 in a range of 10 to 30 gives 15. Positions beyond the
// ends give the minimum or maximum.
void Slider::setFromX(float nodeX) {
    const float width = contentSize().width;
    const float f = width > 0 ? std::clamp(nodeX / width, 0.0f, 1.0f) : 0;
    apply(minimum_ + f * (std::max(minimum_, maximum_) - minimum_));
}

// --- Touches ----------------------------------------------------------------------------

bool Slider::began(const Touch& touch) {
    if (!enabled_ || !isRunning() || !isShownWithAncestors()) return false;
    if (!isPointShown(this, touch.location)) return false;
    const Vec2 p = convertToNodeSpace(touch.location);
    const Size s = contentSize();
    const Size t = thumbSize();
    const Vec2 c = thumbCentre();
    const Rect thumbBox{c.x - t.width / 2, c.y - t.height / 2, t.width, t.height};
    const float h = std::max(s.height, t.height);
    // With a track 10 high and a thumb 30 high, the box runs from y -10 to 20, centred on the
    // track.
    const Rect trackBox{0, s.height / 2 - h / 2, s.width, h};
    if (thumbBox.contains(p)) return true;  // grabbed: the value stays until the finger moves
    if (!trackBox.contains(p)) return false;
    setFromX(p.x);
    return true;
}

void Slider::moved(const Touch& touch) {
    if (!enabled_ || !isShownWithAncestors()) return;
    // No box is tested here, so the drag goes on when the finger strays above or below the track.
    setFromX(convertToNodeSpace(touch.location).x);
}

// --- Drawing ----------------------------------------------------------------------------

void Slider::draw(Canvas& canvas, const Transform& nodeToWorld) {
    if (!track_) return;
    const Color color = displayedColor();
    const uint8_t alpha = displayedOpacity();
    const Size s = contentSize();
    const Size ts = track_->size();
    detail::drawFramePart(canvas, nodeToWorld, *track_, {0, 0, s.width, s.height},
                          {0, 0, ts.width, ts.height}, color, alpha);
    const Vec2 c = thumbCentre();
    const Size fs = fill_->size();
    if (c.x > 0 && s.width > 0) {
        // The left part of the fill picture, as much of it as the thumb has passed.
        const float shown = c.x / s.width * fs.width;
        detail::drawFramePart(canvas, nodeToWorld, *fill_,
                              {0, s.height / 2 - fs.height / 2, c.x, fs.height},
                              {0, 0, shown, fs.height}, color, alpha);
    }
    const Size th = thumbSize();
    detail::drawFramePart(canvas, nodeToWorld, *thumb_,
                          {c.x - th.width / 2, c.y - th.height / 2, th.width, th.height},
                          {0, 0, th.width, th.height}, color, alpha);
}

}  // namespace engine
