/*
 * Turns names, themes and player numbers into sprites and frame names, with one fallback that logs
 * a missing picture and returns an empty sprite.
 */
#include "games/four/FourPictures.h"

#include "engine/base/Log.h"
#include "engine/core/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/system/Format.h"

namespace four {
namespace {

engine::Sprite* emptyInstead(std::string_view what, std::string_view name) {
    // The views need not end in a zero byte, which %s requires, so they are copied into strings
    // that live until the call returns.
    engine::logf(engine::LogLevel::Error, "game", "four in a row: the %s \"%s\" is missing",
                 std::string(what).c_str(), std::string(name).c_str());
    return engine::Sprite::createEmpty();
}

int validTheme(int theme) {
    return theme == 1 ? 1 : 0;
}

}  // namespace

engine::Sprite* framePicture(std::string_view frame) {
    if (engine::SpriteFrameCache::instance().frame(std::string(frame)))
        return engine::Sprite::createFromFrameName(frame);
    return emptyInstead("frame", frame);
}

engine::Sprite* filePicture(std::string_view file) {
    if (engine::Sprite* sprite = engine::Sprite::createFromFile(file)) return sprite;
    return emptyInstead("image file", file);
}

void showPicture(engine::Sprite* sprite, std::string_view frame) {
    if (sprite) sprite->showFrame(frame);
}

std::string discFrame(int theme, int player) {
    return engine::formatBounded(32, "four_chess%d%d.png", validTheme(theme), player);
}

std::string winDiscFrame(int theme, int player) {
    // The theme is brought to 0 or 1 before it is swapped: 1 gives 0, while 0 and an invalid 5
    // both give 1.
    return discFrame(validTheme(theme) == 0 ? 1 : 0, player);
}

std::string playerFrame(bool twoPlayers, int player, bool toMove) {
    // For example, two players with player 2 to move gives "four_player12_s.png".
    return engine::formatBounded(32, toMove ? "four_player%d%d_s.png" : "four_player%d%d.png",
                                 twoPlayers ? 1 : 0, player);
}

}  // namespace four
