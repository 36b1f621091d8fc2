#pragma once
// Pictures of the bird game, all frames of the atlas.

#include <string_view>

#include "engine/base/Image.h"

namespace engine {
class Sprite;
}

namespace flight {

// The atlas frame of that name; a missing one is logged once and gives null.
engine::SpriteFrame* atlasFrame(std::string_view name);
// A sprite of that frame, or null.
engine::Sprite* atlasSprite(std::string_view name);

}  // namespace flight
