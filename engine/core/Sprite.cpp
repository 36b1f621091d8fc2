/*
 * Builds sprites from a frame, a cached frame name or an image file, and draws the shown frame as
 * one textured quad. The named and file set-ups end in initWithFrame, which stores the frame
 * through showFrame and then runs the node's own set-up. Drawing stretches the frame over the
 * node's content size, so changing that size scales the picture without touching the frame.
 */
#include "engine/core/Sprite.h"

#include "engine/base/Log.h"
#include "engine/core/Canvas.h"
#include "engine/resources/ImageCache.h"
#include "engine/resources/SpriteFrameCache.h"

namespace engine {

Sprite::Sprite() {
    setAnchor({0.5f, 0.5f});
}

Sprite* Sprite::create(SpriteFrame* frame) {
    return createWith<Sprite>([&](Sprite& s) { return s.initWithFrame(frame); });
}

Sprite* Sprite::createFromFrameName(std::string_view frameName) {
    return createWith<Sprite>([&](Sprite& s) { return s.initWithFrameName(frameName); });
}

Sprite* Sprite::createFromFile(std::string_view fileName) {
    return createWith<Sprite>([&](Sprite& s) { return s.initWithFile(fileName); });
}

Sprite* Sprite::createEmpty() {
    return engine::create<Sprite>();
}

bool Sprite::initWithFrame(SpriteFrame* frame) {
    if (!frame) {
        log(LogLevel::Warn, "engine", "sprite set-up with a null frame failed");
        return false;
    }
    showFrame(frame);
    // Not the virtual set-up: a derived kind calls this from its own `init`.
    return Node::init();
}

namespace {
SpriteFrame* cachedFrame(std::string_view name) {
    SpriteFrame* frame = SpriteFrameCache::instance().frame(name);
    if (!frame) {
        std::string text = "no sprite frame named \"" + std::string(name) + "\"";
        logOnce(LogLevel::Warn, "engine", "frame:" + std::string(name), text);
    }
    return frame;
}
}  // namespace

bool Sprite::initWithFrameName(std::string_view frameName) {
    SpriteFrame* frame = cachedFrame(frameName);
    // A missing name was already logged by the lookup, so stopping here avoids a second warning
    // about a null frame.
    return frame && initWithFrame(frame);
}

bool Sprite::initWithFile(std::string_view fileName) {
    // The image cache logs a missing or unreadable file once per name.
    Image* image = ImageCache::instance().image(fileName);
    if (!image) return false;
    return initWithFrame(SpriteFrameCache::makeFrame(
        image, {0, 0, float(image->width()), float(image->height())}, std::string(fileName)));
}

bool Sprite::showFrame(std::string_view frameName) {
    SpriteFrame* frame = cachedFrame(frameName);
    if (!frame) return false;
    showFrame(frame);
    return true;
}

void Sprite::showFrame(SpriteFrame* frame) {
    if (!frame) {
        log(LogLevel::Warn, "engine", "showFrame with a null frame ignored");
        return;
    }
    frame_ = frame;
    setContentSize(frame->size());
}

std::optional<std::string_view> Sprite::shownFrameName() const {
    if (!frame_) return std::nullopt;
    return std::string_view(frame_->name());
}

void Sprite::draw(Canvas& canvas, const Transform& nodeToWorld) {
    if (!frame_ || !frame_->image()) return;
    const Image* image = frame_->image();
    const Rect& r = frame_->rect();
    const float w = float(image->width()), h = float(image->height());
    // Guards the divisions below against an empty image.
    if (w <= 0 || h <= 0) return;
    // The frame rectangle is in image pixels with y down: the node's bottom edge is the
    // rectangle's lower (larger y) edge.
    float u0 = r.minX() / w, u1 = r.maxX() / w;
    // In an image 100 pixels high, a rectangle from y 20 with height 30 gives vTop 0.2 and vBottom
    // 0.5.
    float vTop = r.minY() / h, vBottom = r.maxY() / h;
    // Swapping texture coordinates mirrors the picture while the quad's corners stay where they
    // are.
    if (flippedX_) std::swap(u0, u1);
    if (flippedY_) std::swap(vTop, vBottom);
    const Size s = contentSize();
    // The texture coordinates must follow the order of corners(): bottom-left, bottom-right,
    // top-right, top-left.
    canvas.drawQuad(image, nodeToWorld.corners({0, 0, s.width, s.height}),
                    {Vec2{u0, vBottom}, Vec2{u1, vBottom}, Vec2{u1, vTop}, Vec2{u0, vTop}},
                    displayedColor(), displayedOpacity());
}

}  // namespace engine
