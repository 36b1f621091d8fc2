#pragma once
// Pictures made in memory for the tests of the node kinds.

#include "engine/base/Image.h"
#include "engine/core/Sprite.h"

namespace engine::testing {

// A w x h frame over its own image filled with one colour.
inline Strong<SpriteFrame> solidFrame(int w, int h, const char* name = "solid.png",
                                      Color c = Color::white(), uint8_t a = 255) {
    Strong<Image> image = makeStrong<Image>(w, h, name);
    auto& px = image->pixels();
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = a;
    }
    return makeStrong<SpriteFrame>(image, Rect{0, 0, float(w), float(h)}, name);
}

inline Sprite* solidSprite(int w, int h, Color c = Color::white()) {
    return Sprite::create(solidFrame(w, h, "solid.png", c));
}

}  // namespace engine::testing
