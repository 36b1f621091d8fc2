/*
 * Runs a half-second move for 30 frames on a bare screen and expects it to end exactly on target.
 */
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/Actions.h"
#include "engine/core/Sprite.h"

TEST(Smoke, MoveEnds) {
    engine::Harness h;
    auto* screen = h.runBareScreen();
    auto* n = engine::Node::create();
    screen->addChild(n);
    n->begin(engine::Move::to(0.5, {100, 0}));
    h.step(30);
    EXPECT_EQ(n->position(), engine::Vec2(100, 0));
}
