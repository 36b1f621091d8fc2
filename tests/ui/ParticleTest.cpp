// Particle effects: how many particles, where they go, and removal once finished.
#include <gtest/gtest.h>

#include "TestPictures.h"
#include "engine/app/Harness.h"
#include "engine/core/RecordingCanvas.h"
#include "engine/system/Random.h"
#include "engine/ui/ParticleEffect.h"

namespace {

using namespace engine;

class Particles : public ::testing::Test {
  protected:
    Harness h;
    Screen* screen = h.runBareScreen();
};

TEST_F(Particles, BurstEmitsEveryParticleInItsFirstUpdateAndGoesWhenTheLastDies) {
    // The star-popping burst.
    ParticleEffect* burst = ParticleEffect::createBurst(15);
    ParticleSettings& s = burst->settings();
    s.life = 1.0f, s.lifeVar = 0.5f;
    s.gravity = {0, -640};
    s.speed = 580, s.speedVar = 50;
    screen->addChild(burst, 1);
    Strong<ParticleEffect> watch(burst);
    EXPECT_EQ(burst->particleCount(), 0u);  // nothing before its first update
    h.step();
    EXPECT_EQ(burst->particleCount(), 15u);
    EXPECT_FALSE(burst->isEmitting());
    h.step(60);
    EXPECT_LT(burst->particleCount(), 15u);  // lives run from 0.5 to 1.5 s
    EXPECT_GT(burst->particleCount(), 0u);
    EXPECT_EQ(burst->parent(), screen);
    h.advance(0.51);  // every life is at most 1.5 s
    EXPECT_EQ(burst->particleCount(), 0u);
    EXPECT_EQ(burst->parent(), nullptr);
}

TEST_F(Particles, GravityPullsAndTheyLiveInTheEffectsOwnSpace) {
    ParticleEffect* burst = ParticleEffect::createBurst(10);
    burst->settings().speed = 0, burst->settings().speedVar = 0;
    burst->settings().life = 10, burst->settings().lifeVar = 0;
    burst->settings().gravity = {550, 100};
    burst->setPosition(300, 400);
    screen->addChild(burst);
    h.step();    // born at the origin
    h.step(60);  // one second under gravity (semi-implicit steps)
    for (const auto& p : burst->particles()) {
        EXPECT_NEAR(p.position.x, 550 * 0.5 * (1 + 1.0 / 60), 1e-2);
        EXPECT_NEAR(p.position.y, 100 * 0.5 * (1 + 1.0 / 60), 1e-2);
    }
    // Drawn where the effect is: its position plus the particle's.
    RecordingCanvas canvas;
    h.stepDrawing(canvas);
    ASSERT_EQ(canvas.calls().size(), 1u);
    EXPECT_GT(canvas.calls()[0].vertices[0].position.x, 300 + 270);
}

TEST_F(Particles, FireStreamsWithoutEndAndNeverExceedsItsTotal) {
    ParticleEffect* fire = ParticleEffect::createFire(100);
    fire->settings().life = 1.75f, fire->settings().lifeVar = 0.25f;
    fire->settings().angle = 0, fire->settings().angleVar = 360;
    fire->setScale(0.15f);
    screen->addChild(fire, 1);
    EXPECT_EQ(fire->settings().blend, BlendMode::Additive);
    h.step();
    const size_t early = fire->particleCount();
    EXPECT_LE(early, 2u);  // a steady stream: 100 / 1.75 s, about one a frame
    size_t most = 0;
    for (int i = 0; i < 600; ++i) {
        h.step();
        most = std::max(most, fire->particleCount());
    }
    EXPECT_LE(most, 100u);
    EXPECT_GT(most, 80u);
    EXPECT_TRUE(fire->isEmitting());
    EXPECT_EQ(fire->parent(), screen);
    fire->stopEmitting();
    Strong<ParticleEffect> watch(fire);
    h.advance(2.1);
    EXPECT_EQ(fire->parent(), nullptr);
}

TEST_F(Particles, ColourVarianceIsClampedAndTheGameStreamsAreUntouched) {
    Random::instance().seedU32(42);
    const uint32_t first = Random::instance().u32();
    Random::instance().seedU32(42);

    ParticleEffect* burst = ParticleEffect::createBurst(50);
    burst->settings().startColor = {140 / 255.f, 144 / 255.f, 153 / 255.f, 0.5f};
    burst->settings().startColorVar = {0, 0, 0, 0.75f};
    screen->addChild(burst);
    h.step();
    for (const auto& p : burst->particles()) {
        EXPECT_GE(p.color.a, 0.0f);
        EXPECT_LE(p.color.a, 1.0f);
    }
    EXPECT_EQ(Random::instance().u32(), first);  // the effect drew none of the game's numbers
}

}  // namespace
