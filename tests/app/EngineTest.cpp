#include <gtest/gtest.h>

#include "engine/app/Engine.h"
#include "engine/core/ScreenRunner.h"

TEST(EngineSmoke, FrameCounts) {
    engine::Engine e;
    e.runFrame(1.0 / 60);
    EXPECT_EQ(e.frameNumber(), 1u);
}
