/*
 * Creates box sprites from one picture at the same scale as the balls, which comes from the
 * model's current level.
 */
#include "games/sort/SortBox.h"

#include "games/sort/SortBall.h"

namespace sort {

SortBox* SortBox::createSprite() {
    return engine::createWith<SortBox>(
        [](SortBox& box) { return box.engine::Sprite::init() && box.initWithSprite(); });
}

bool SortBox::initWithSprite() {
    if (!initWithFrameName("sort_box.png")) return false;
    setScale(sortModelPieceScale());
    return true;
}

}  // namespace sort
