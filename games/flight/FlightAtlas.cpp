/*
 * Looks up atlas pictures by name for the bird game, turning a missing one into a null result and
 * a log line, so callers have to check what they get.
 */
#include "games/flight/FlightAtlas.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Sprite.h"
#include "shell/AtlasLoader.h"

namespace flight {

engine::SpriteFrame* atlasFrame(std::string_view name) {
    engine::SpriteFrame* frame = shell::AtlasLoader::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        const std::string text(name);
        // The name is part of the key, so each missing frame gets its own single warning.
        engine::logOnce(engine::LogLevel::Warn, "game", "atlas:" + text,
                        "no atlas frame \"" + text + "\"");
    }
    return frame;
}

engine::Sprite* atlasSprite(std::string_view name) {
    engine::SpriteFrame* frame = atlasFrame(name);
    return frame ? engine::Sprite::create(frame) : nullptr;
}

}  // namespace flight
