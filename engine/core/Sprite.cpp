#include "engine/core/Sprite.h"

#include "engine/base/Log.h"
#include "engine/core/Canvas.h"

namespace engine {

Sprite::Sprite() {
    setAnchor({0.5f, 0.5f});
}

Sprite* Sprite::create(SpriteFrame* frame) {
    return createWith<Sprite>([&](Sprite& s) { return s.initWithFrame(frame); });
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
    return init();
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
    if (w <= 0 || h <= 0) return;
    // The frame rectangle is in image pixels with y down: the node's bottom edge is the
    // rectangle's lower (larger y) edge.
    float u0 = r.minX() / w, u1 = r.maxX() / w;
    float vTop = r.minY() / h, vBottom = r.maxY() / h;
    if (flippedX_) std::swap(u0, u1);
    if (flippedY_) std::swap(vTop, vBottom);
    const Size s = contentSize();
    canvas.drawQuad(image, nodeToWorld.corners({0, 0, s.width, s.height}),
                    {Vec2{u0, vBottom}, Vec2{u1, vBottom}, Vec2{u1, vTop}, Vec2{u0, vTop}},
                    displayedColor(), displayedOpacity());
}

}  // namespace engine
