/*
 * Draws nodes into an image through a software canvas that exists only between begin and end. The
 * canvas pointer doubles as the drawing state: begin creates it, visit needs it, and end deletes
 * it. Image and frame are made once in the constructor, so later rounds of drawing go onto the
 * same picture.
 */
#include "engine/ui/RenderTexture.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/render/SoftwareCanvas.h"

namespace engine {

RenderTexture* RenderTexture::create(float width, float height) {
    const double w = std::trunc(double(width)), h = std::trunc(double(height));
    // Written as a negated condition so that NaN, which fails each comparison, is refused too.
    // Testing before the casts keeps them within the range of int.
    if (!(w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide)) {
        logf(LogLevel::Warn, "engine", "render texture of %g x %g refused", double(width),
             double(height));
        return nullptr;
    }
    auto* texture = new RenderTexture(int(w), int(h));
    texture->releaseAtFrameEnd();
    return texture;
}

// image_ is declared before frame_ and therefore initialised first, which the frame's construction
// from it relies on.
RenderTexture::RenderTexture(int width, int height)
    : image_(Strong<Image>::adopt(new Image(width, height, "render-texture"))),
      frame_(Strong<SpriteFrame>::adopt(
          new SpriteFrame(image_, Rect{0, 0, float(width), float(height)}, "render-texture"))) {}

RenderTexture::~RenderTexture() {
    // Covers a texture destroyed between begin and end; otherwise the pointer is null and delete
    // does nothing.
    delete canvas_;
}

void RenderTexture::begin() {
    if (canvas_) {
        log(LogLevel::Warn, "engine", "render texture: begin while drawing ignored");
        return;
    }
    canvas_ = new SoftwareCanvas(*image_);
}

void RenderTexture::beginWithClear(Color color, uint8_t alpha) {
    begin();
    canvas_->clear(color, alpha);
}

void RenderTexture::visit(Node* node) {
    if (!node) {
        log(LogLevel::Warn, "engine", "render texture: a null node not drawn");
        return;
    }
    if (!canvas_) {
        log(LogLevel::Warn, "engine", "render texture: visit outside begin / end ignored");
        return;
    }
    // Keeps the node alive even if drawing drops the other references to it.
    Strong<Node> keep(node);
    node->visit(*canvas_, Transform::identity());
}

void RenderTexture::end() {
    if (!canvas_) {
        log(LogLevel::Warn, "engine", "render texture: end without begin ignored");
        return;
    }
    delete canvas_;
    canvas_ = nullptr;
    image_->touch();
}

}  // namespace engine
