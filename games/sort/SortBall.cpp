/*
 * Creates ball sprites at the scale of the model's current level and leaves their scaled width in
 * the model, where the scene reads it to place the finished-box effect.
 */
#include "games/sort/SortBall.h"

#include "engine/system/Format.h"
#include "games/sort/SortLayout.h"
#include "games/sort/rules/SortLevel.h"
#include "shell/GameModel.h"

namespace sort {

float sortModelPieceScale() {
    const shell::GameModel* model = shell::GameModel::shareModel();
    return sortPieceScale(sortBoxCount(model->sortCurrLevel), model->isShortScreen);
}

SortBall* SortBall::createSprite(int colour) {
    return engine::createWith<SortBall>([colour](SortBall& ball) {
        return ball.engine::Sprite::init() && ball.initWithSprite(colour);
    });
}

bool SortBall::initWithSprite(int colour) {
    if (!initWithFrameName(engine::formatBounded(32, "sort_ball%d.png", colour))) return false;
    ballColour = colour;
    const float scale = sortModelPieceScale();
    setScale(scale);
    // The cast drops the fraction: a width of 125 at scale 0.75 is 93.75 and is kept as 93.
    shell::GameModel::shareModel()->sortBallSize =
        static_cast<int32_t>(contentSize().width * scale);
    return true;
}

void SortBall::stopMotion() {
    cancelActions();
    isDroppingBack = false;
}

}  // namespace sort
