#pragma once
// Drawing a part of a frame into a rectangle of a node's space: the pieces of nine-slices,
// progress bars, sliders and particles.

#include "engine/base/Image.h"
#include "engine/core/Canvas.h"
#include "engine/core/Transform.h"

namespace engine::detail {

// `dest` is in the node's space (y up); `source` in pixels of the frame, measured from the
// frame's top-left corner with y downwards.
void drawFramePart(Canvas& canvas, const Transform& nodeToWorld, const SpriteFrame& frame,
                   const Rect& dest, const Rect& source, Color color, uint8_t alpha,
                   BlendMode blend = BlendMode::Normal);

// Texture coordinates of a point of the frame given in frame pixels from its top-left.
Vec2 frameTexCoord(const SpriteFrame& frame, Vec2 framePixel);

// a × b / 255, rounded.
uint8_t multiplyBytes(uint8_t a, uint8_t b);
Color multiplyColors(Color a, Color b);

}  // namespace engine::detail
