/*
 * Makes tinted hexagon sprites by joining a numbered picture frame with the colour that the rules
 * assign to a piece type.
 */
#include "games/hex/HexSprite.h"

#include "engine/system/Format.h"
#include "games/hex/rules/HexShape.h"

namespace hex {

engine::Color pieceColor(int type) {
    const HexRgb rgb = colorOf(type);
    return {rgb.r, rgb.g, rgb.b};
}

HexSprite* HexSprite::createSprite(int picture, int type) {
    // The base init runs first; if it fails, the frame is not looked up.
    return engine::createWith<HexSprite>(
        [&](HexSprite& sprite) { return sprite.init() && sprite.initWithSprite(picture, type); });
}

bool HexSprite::initWithSprite(int picture, int type) {
    if (!initWithFrameName(engine::formatBounded(32, "hex_%d.png", picture))) return false;
    setColor(pieceColor(type));
    return true;
}

}  // namespace hex
