/*
 * Builds a star from its colour's frame and can swap that frame later; a fresh star gets the
 * resting scale and an unset cell, while a recoloured one keeps the cell it stands on.
 */
#include "games/pop/PopSprite.h"

#include "engine/system/Format.h"
#include "shell/GameModel.h"

namespace pop {
namespace {

constexpr float kShortScale = 0.95f;
constexpr float kLongScale = 0.82f;

// Type 3 gives "pop_star3.png".
std::string starFrame(int type) {
    return engine::formatBounded(32, "pop_star%d.png", type);
}

}  // namespace

PopSprite* PopSprite::createSprite(int type) {
    return engine::createWith<PopSprite>(
        [type](PopSprite& star) { return star.init() && star.chessWithType(type); });
}

float PopSprite::restingScale() {
    return shell::GameModel::shareModel()->isShortScreen ? kShortScale : kLongScale;
}

bool PopSprite::chessWithType(int newType) {
    if (!initWithFrameName(starFrame(newType))) return false;
    setScale(restingScale());
    type = newType;
    column = row = -1;
    return true;
}

void PopSprite::changeType(int newType) {
    type = newType;
    showFrame(starFrame(newType));
}

}  // namespace pop
