/*
 * Picks a cell's picture by number, so 3 loads "bk_3.png"; createSprite requires both init steps
 * to succeed.
 */
#include "games/block/BKSprite.h"

#include "engine/system/Format.h"

namespace block {

BKSprite* BKSprite::createSprite(int picture) {
    return engine::createWith<BKSprite>(
        [picture](BKSprite& sprite) { return sprite.init() && sprite.initWithSprite(picture); });
}

bool BKSprite::initWithSprite(int picture) {
    return initWithFrameName(engine::formatBounded(32, "bk_%.d.png", picture));
}

}  // namespace block
