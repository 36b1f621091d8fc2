/*
 * Draws a rectangle of a frame's pixels into a rectangle of a node's space, and multiplies colour
 * bytes for tinting. Texture coordinates come from adding the frame's corner within its image to
 * the pixel position and dividing by the image's size.
 */
#include "engine/ui/FramePart.h"

namespace engine::detail {

Vec2 frameTexCoord(const SpriteFrame& frame, Vec2 framePixel) {
    const Image* image = frame.image();
    if (!image || image->width() <= 0 || image->height() <= 0) return {};
    return {(frame.rect().minX() + framePixel.x) / float(image->width()),
            (frame.rect().minY() + framePixel.y) / float(image->height())};
}

void drawFramePart(Canvas& canvas, const Transform& nodeToWorld, const SpriteFrame& frame,
                   const Rect& dest, const Rect& source, Color color, uint8_t alpha,
                   BlendMode blend) {
    if (!frame.image() || dest.size.width <= 0 || dest.size.height <= 0) return;
    // The bottom of the destination shows the bottom (larger y) of the source.
    const Vec2 bl = frameTexCoord(frame, {source.minX(), source.maxY()});
    const Vec2 tr = frameTexCoord(frame, {source.maxX(), source.minY()});
    canvas.drawQuad(frame.image(), nodeToWorld.corners(dest),
                    {Vec2{bl.x, bl.y}, Vec2{tr.x, bl.y}, Vec2{tr.x, tr.y}, Vec2{bl.x, tr.y}}, color,
                    alpha, blend);
}

uint8_t multiplyBytes(uint8_t a, uint8_t b) {
    // Adding 127 before the division rounds to nearest: 200 × 200 gives 40127 / 255 = 157, where
    // plain truncation would give 156. A factor of 255 leaves the other byte unchanged.
    return uint8_t((int(a) * int(b) + 127) / 255);
}

Color multiplyColors(Color a, Color b) {
    return {multiplyBytes(a.r, b.r), multiplyBytes(a.g, b.g), multiplyBytes(a.b, b.b)};
}

}  // namespace engine::detail
