/*
 * Draws a frame as up to nine quads so that its corners keep their size when the content size
 * changes. slices() splits each axis with splitAxis, combines the three horizontal with the three
 * vertical segments and returns the pieces that have an area; draw paints each of them with the
 * node's displayed colour and opacity. The pieces are worked out afresh from the frame, insets and
 * content size on each draw, so a change to one of these needs no rebuild.
 */
#include "engine/ui/NineSliceSprite.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/ui/FramePart.h"

namespace engine {

namespace {

// The three segments of one axis: destination edges d[0..3] and source edges s[0..3].
struct Axis {
    float d[4];
    float s[4];
};

// The caps are first limited to the frame, the low one taking precedence: a frame of 30 with caps
// of 20 and 20 gives source caps of 20 and 10. A target of 15 then halves them on the destination
// side only, so d is 0, 10, 10, 15 while s is 0, 20, 20, 30.
Axis splitAxis(float target, float frameSize, float capLow, float capHigh) {
    capLow = std::clamp(capLow, 0.0f, frameSize);
    capHigh = std::clamp(capHigh, 0.0f, frameSize - capLow);
    float low = capLow, high = capHigh;
    if (target < capLow + capHigh) {
        // With both caps zero a negative target still gets here, and the test avoids dividing by
        // zero.
        const float k = capLow + capHigh > 0 ? target / (capLow + capHigh) : 0;
        low = capLow * k;
        high = capHigh * k;
    }
    return {{0, low, target - high, target}, {0, capLow, frameSize - capHigh, frameSize}};
}

}  // namespace

NineSliceSprite::NineSliceSprite() {
    setAnchor({0.5f, 0.5f});
}

NineSliceSprite* NineSliceSprite::create(std::string_view frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().frame(frameName);
    if (!frame) {
        logOnce(LogLevel::Warn, "engine", std::string("nine-slice:") + std::string(frameName),
                "nine-slice sprite: no frame named \"" + std::string(frameName) + "\"");
        return nullptr;
    }
    return createWithFrame(frame);
}

NineSliceSprite* NineSliceSprite::createWithFrame(SpriteFrame* frame) {
    return createWith<NineSliceSprite>([&](NineSliceSprite& s) { return s.initWithFrame(frame); });
}

NineSliceSprite* NineSliceSprite::createWithFrame(SpriteFrame* frame, Insets insets) {
    NineSliceSprite* s = createWithFrame(frame);
    if (s) s->setInsets(insets);
    return s;
}

bool NineSliceSprite::initWithFrame(SpriteFrame* frame) {
    if (!frame) {
        log(LogLevel::Warn, "engine", "nine-slice sprite set-up with a null frame failed");
        return false;
    }
    frame_ = frame;
    // The sprite starts unstretched; showFrame leaves the size alone, so a later frame is fitted
    // to the size already set.
    setContentSize(frame->size());
    return init();
}

void NineSliceSprite::showFrame(SpriteFrame* frame) {
    if (!frame) {
        log(LogLevel::Warn, "engine", "nine-slice showFrame with a null frame ignored");
        return;
    }
    frame_ = frame;
}

void NineSliceSprite::setInsets(Insets insets) {
    insets_ = insets;
    // From now on the insets stay fixed across showFrame instead of following a third of each new
    // frame.
    explicitInsets_ = true;
}

NineSliceSprite::Insets NineSliceSprite::insets() const {
    if (explicitInsets_ || !frame_) return insets_;
    const Size s = frame_->size();
    return {s.width / 3, s.height / 3, s.width / 3, s.height / 3};
}

std::vector<NineSliceSprite::Slice> NineSliceSprite::slices() const {
    std::vector<Slice> out;
    if (!frame_) return out;
    const Insets in = insets();
    const Size fs = frame_->size();
    const Size target = contentSize();
    const Axis x = splitAxis(target.width, fs.width, in.left, in.right);
    // Along y the destination grows upwards from the bottom cap, the source downwards from
    // the top cap; pair them so the top cap lands at the top.
    const Axis y = splitAxis(target.height, fs.height, in.bottom, in.top);
    for (int row = 0; row < 3; ++row) {      // from the bottom
        for (int col = 0; col < 3; ++col) {  // from the left
            const Rect dest{x.d[col], y.d[row], x.d[col + 1] - x.d[col], y.d[row + 1] - y.d[row]};
            // A zero cap, or a middle squeezed out by a small target, yields a piece without area.
            if (dest.size.width <= 0 || dest.size.height <= 0) continue;
            // Source rows counted from the frame's bottom edge, turned into y-down pixels.
            const float srcBottom = fs.height - y.s[row], srcTop = fs.height - y.s[row + 1];
            // With a frame height of 30 and a top cap of 10, row 2 has source edges 20 and 30, so
            // srcTop is 0 and srcBottom 10: the frame's top ten pixel rows.
            const Rect source{x.s[col], srcTop, x.s[col + 1] - x.s[col], srcBottom - srcTop};
            out.push_back({dest, source});
        }
    }
    return out;
}

void NineSliceSprite::draw(Canvas& canvas, const Transform& nodeToWorld) {
    if (!frame_) return;
    const Color color = displayedColor();
    const uint8_t alpha = displayedOpacity();
    for (const Slice& s : slices())
        detail::drawFramePart(canvas, nodeToWorld, *frame_, s.dest, s.source, color, alpha);
}

std::optional<std::string_view> NineSliceSprite::shownFrameName() const {
    if (!frame_) return std::nullopt;
    return std::string_view(frame_->name());
}

}  // namespace engine
