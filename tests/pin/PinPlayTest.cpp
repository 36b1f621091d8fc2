// The pin circle play on the 60-frame clock: the rotation ticks of each speed, the slow and
// swing bands and the flips at their times, the flight, landings, collisions, the countdown
// and the win.

#include <gtest/gtest.h>

#include <cmath>

#include "games/pin/rules/PinBot.h"
#include "games/pin/rules/PinPlay.h"
#include "games/pin/rules/PinTables.h"

namespace pin {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kDelayFrames = 30;  // the timers start after 0.5 s

PinLevel plain(float time1, int count2 = 1, float rotation = 0) {
    return PinLevel{0, 6, count2, 1, rotation, 0, time1, 0, 0.1f, 0, 0};
}

// Frames played; returns the rotation ticks of the last one.
int play(PinPlay& game, int frames) {
    PinFrame frame;
    for (int i = 0; i < frames; ++i) game.advanceFrame(kFrame, &frame);
    return frame.rotationTicks;
}

TEST(PinRotation, TicksPerFrameFollowTheTurnSeconds) {
    struct Case {
        float time1;
        int ticksIn60Frames;  // one second after the start
    };
    for (const Case c : {Case{5, 720}, Case{3, 1200}, Case{1.5f, 2400}, Case{6, 600}, Case{10, 360},
                         Case{7, 514}}) {
        SCOPED_TRACE(c.time1);
        PinPlay game(plain(c.time1));
        EXPECT_EQ(play(game, kDelayFrames - 1), 0);
        EXPECT_EQ(play(game, 1), 1) << "the first tick comes at 0.5 s";
        int ticks = 0;
        PinFrame frame;
        for (int i = 0; i < 60; ++i) {
            game.advanceFrame(kFrame, &frame);
            ticks += frame.rotationTicks;
        }
        EXPECT_NEAR(ticks, c.ticksIn60Frames, 1);
        // Anticlockwise: rotations fall by a tenth of a degree a tick.
        EXPECT_NEAR(game.circle()[0], -0.1f * (ticks + 1), 0.05f);
    }
}

TEST(PinRotation, EveryLevelTypeTurnsAtTheSpeedInForceEachFrame) {
    // One level of each type: the given rows 1 (type 0), 18, 38, 62, 65, 89, 91, 92 and 95.
    for (int number : {1, 18, 38, 62, 65, 89, 91, 92, 95}) {
        const PinLevel level = pinLevelRow(number);
        SCOPED_TRACE(testing::Message() << "level " << number << " type " << level.type);
        PinPlay game(level);
        if (level.count2 == 0) game.shoot();  // a pin to watch
        play(game, kDelayFrames);
        int frame = 0;
        for (; frame < 60 * 8 && !game.over(); ++frame) {
            const double perFrame = kFrame / game.rotationInterval();
            const float before = game.circle()[0];
            const int direction = game.direction();
            PinFrame ticks;
            game.advanceFrame(kFrame, &ticks);
            ASSERT_GE(ticks.rotationTicks, static_cast<int>(perFrame)) << frame;
            ASSERT_LE(ticks.rotationTicks, static_cast<int>(perFrame) + 2) << frame;
            // Anticlockwise lowers the rotation; a wrap past a full turn starts again at 0.
            const float moved = game.circle()[0] - before;
            if (std::fabs(moved) < 180 && direction == game.direction()) {
                EXPECT_NEAR(moved, -0.1f * direction * ticks.rotationTicks, 0.01f) << frame;
            }
        }
        EXPECT_GE(frame, 60 * 5) << "the game went on (a countdown may end it)";
    }
}

TEST(PinRotation, ClockwiseRisesAndAFullTurnWrapsToZero) {
    PinLevel level = plain(3);
    level.direction = -1;
    PinPlay game(level);
    play(game, kDelayFrames + 60);  // 1 + 1200 ticks
    EXPECT_NEAR(game.circle()[0], 120.1f, 0.05f);
    play(game, 120);  // 2400 ticks more: 3600 make a full turn, counted again from 0
    EXPECT_NEAR(game.circle()[0], 0.1f, 0.05f);
}

TEST(PinStartPins, SitStepsApartInTheSenseOfRotation) {
    PinPlay anticlockwise(pinLevelRow(2));
    ASSERT_EQ(anticlockwise.circle().size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(anticlockwise.circle()[i], -72.0f * i);
    PinPlay clockwise(pinLevelRow(3));
    ASSERT_EQ(clockwise.circle().size(), 7u);
    EXPECT_FLOAT_EQ(clockwise.circle()[6], 51.5f * 6);
}

TEST(PinSpeedBands, SlowBandsSetTheSlowTurnAtEveryCheck) {
    // Level 18: bands of 72 degrees, band 2 slow (8 s a turn), the others 4 s.
    PinPlay game(pinLevelRow(18));
    int frame = 0;
    bool sawSlow = false;
    for (; frame < 600; ++frame) {
        const float before = game.turnSeconds();
        game.advanceFrame(kFrame);
        if (game.turnSeconds() == before) continue;
        // The checks come every 0.1 s from 0.5 s on.
        EXPECT_EQ((frame + 1 - kDelayFrames) % 6, 0) << "frame " << frame;
        const int band = pinBand(game.circle()[0], 72);
        EXPECT_EQ(game.turnSeconds(), band == 2 ? 8.0f : 4.0f) << "band " << band;
        sawSlow = sawSlow || band == 2;
    }
    EXPECT_TRUE(sawSlow);
    // In the slow band 0.1 s carries 45 ticks (3600 in 8 s), against 90 at 4 s.
    PinPlay slow(pinLevelRow(18));
    for (int i = 0; i < 600 && (pinBand(slow.circle()[0], 72) != 2 || slow.turnSeconds() != 8); ++i)
        play(slow, 1);
    ASSERT_EQ(slow.turnSeconds(), 8);
    play(slow, 1);
    int ticks = 0;
    for (int i = 0; i < 6; ++i) ticks += play(slow, 1);
    EXPECT_NEAR(ticks, 45, 1);  // 0.1 s at 3600 ticks in 8 s
}

TEST(PinSwingBands, TheCircleTurnsBackOutOfEverySwingBand) {
    // Level 38: bands of 72 degrees, band 3 swings, band 2 slow.
    PinPlay game(pinLevelRow(38));
    int flips = 0;
    float widest = 0;
    int direction = game.direction();
    for (int frame = 0; frame < 60 * 20; ++frame) {
        game.advanceFrame(kFrame);
        widest = std::max(widest, std::fabs(game.circle()[0]));
        if (game.direction() != direction) {
            ++flips;
            direction = game.direction();
            EXPECT_EQ(pinBand(game.circle()[0], 72), 3);
        }
    }
    EXPECT_GE(flips, 3);
    EXPECT_GT(widest, 216);
    EXPECT_LT(widest, 216 + 6) << "the swing goes no further than the check allows";
}

TEST(PinFlips, EveryShotReversesTheSenseOfTheFlippingTypes) {
    for (int number : {91, 92, 95}) {
        SCOPED_TRACE(number);
        const PinLevel level = pinLevelRow(number);
        const PinBotRun run = winPinLevel(level);
        ASSERT_TRUE(run.won);
        PinPlay game(level);
        size_t next = 0;
        for (int frame = 0; frame < run.frames; ++frame) {
            if (next < run.shotFrames.size() && run.shotFrames[next] == frame) {
                const int before = game.direction();
                ASSERT_TRUE(game.shoot());
                EXPECT_EQ(game.direction(), -before) << "shot " << next;
                ++next;
            }
            game.advanceFrame(kFrame);
        }
        EXPECT_EQ(game.phase(), PinPhase::Won);
    }
}

TEST(PinFlight, LandsAfterTheFlightSecondsAndNoShotGoesMeanwhile) {
    for (float speed : {0.1f, 0.3f}) {
        PinLevel level = plain(5, 0);
        level.speed = speed;
        PinPlay game(level);
        ASSERT_TRUE(game.shoot());
        EXPECT_FALSE(game.shoot()) << "a pin is in flight";
        // The shot's own frame, then the flight's.
        const int frames = 1 + static_cast<int>(std::lround(speed * 60));
        PinFrame frame;
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(game.inFlight()) << i;
            game.advanceFrame(kFrame, &frame);
        }
        EXPECT_TRUE(frame.landed);
        EXPECT_EQ(game.circle().size(), 1u);
        EXPECT_TRUE(game.canShoot());
    }
}

TEST(PinCollision, TheLandingPlaceReachesEightAndAHalfDegreesEachWay) {
    struct Case {
        float rotation;
        bool hit;
    };
    for (const Case c : {Case{0, true}, Case{8.49f, true}, Case{8.5f, false}, Case{-8.5f, false},
                         Case{-8.4f, true}, Case{351.5f, false}, Case{351.6f, true},
                         Case{-351.6f, true}, Case{360, true}, Case{180, false}}) {
        EXPECT_EQ(PinPlay::hits(c.rotation), c.hit) << c.rotation;
    }
}

TEST(PinCollision, APinOnAnEarlierPinLosesAndTheQueueJoinsTheCircle) {
    // Level 2: start pin 0 sits on the landing place until the circle turns at 0.5 s.
    PinPlay game(pinLevelRow(2));
    ASSERT_TRUE(game.shoot());
    play(game, 7);  // the shot's frame and 0.1 s of flight
    EXPECT_EQ(game.phase(), PinPhase::Lost);
    EXPECT_EQ(game.loss(), PinLoss::Collision);
    EXPECT_EQ(game.collisionIndex(), 0);
    EXPECT_FALSE(game.shoot());
    const float frozen = game.circle()[1];
    play(game, 60);
    EXPECT_EQ(game.circle()[1], frozen) << "the timers stopped";

    // Two pins landed 5 frames apart (5 degrees at 5 s a turn): the second hits the first.
    PinPlay close(plain(5, 0));
    play(close, kDelayFrames + 10);
    ASSERT_TRUE(close.shoot());
    play(close, 7);
    ASSERT_TRUE(close.shoot());
    play(close, 7);
    EXPECT_EQ(close.loss(), PinLoss::Collision);
    EXPECT_EQ(close.collisionIndex(), 1);
}

TEST(PinCountdown, TicksEverySecondAndLosesAtZeroWithPinsLeft) {
    // Level 62: 25 s for 30 pins; nothing shot.
    PinPlay game(pinLevelRow(62));
    play(game, kDelayFrames - 1);
    EXPECT_EQ(game.countdown(), 25);
    play(game, 1);
    EXPECT_EQ(game.countdown(), 24);
    play(game, 60 * 23);
    EXPECT_EQ(game.countdown(), 1);
    EXPECT_FALSE(game.over());
    // A pin in flight when it runs out decides nothing.
    play(game, 55);
    ASSERT_TRUE(game.shoot());
    play(game, 5);
    EXPECT_EQ(game.phase(), PinPhase::Lost);
    EXPECT_EQ(game.loss(), PinLoss::Countdown);
    bool landed = false;
    for (int i = 0; i < 2; ++i) {
        PinFrame frame;
        game.advanceFrame(kFrame, &frame);
        landed = landed || frame.landed;
    }
    EXPECT_TRUE(landed);
    EXPECT_TRUE(game.circle().empty());
}

TEST(PinCountdown, AWinBeforeTheEndStopsIt) {
    const PinLevel level = pinLevelRow(95);
    const PinBotRun run = winPinLevel(level);
    ASSERT_TRUE(run.won);
    EXPECT_LT(run.frames, kDelayFrames + 60 * (level.time - 1));
    PinPlay game(level);
    size_t next = 0;
    for (int frame = 0; frame < run.frames; ++frame) {
        if (next < run.shotFrames.size() && run.shotFrames[next] == frame) game.shoot(), ++next;
        game.advanceFrame(kFrame);
    }
    ASSERT_EQ(game.phase(), PinPhase::Won);
    const int left = game.countdown();
    play(game, 600);
    EXPECT_EQ(game.countdown(), left);
    EXPECT_EQ(game.phase(), PinPhase::Won);
}

TEST(PinWin, LevelOneIsWonByEvenShotsAndThenTakesNoMore) {
    PinPlay game(pinLevelRow(1));
    PinFrame frame;
    bool ended = false;
    for (int frame_ = 0; frame_ < 60 * 5 && !game.over(); ++frame_) {
        // From the start of the turning, 24 degrees apart.
        if (frame_ >= kDelayFrames && (frame_ - kDelayFrames) % 20 == 0) game.shoot();
        game.advanceFrame(kFrame, &frame);
        ended = ended || frame.ended;
    }
    EXPECT_EQ(game.phase(), PinPhase::Won);
    EXPECT_TRUE(ended);
    EXPECT_EQ(game.circle().size(), 6u);
    EXPECT_FALSE(game.shoot());
}

}  // namespace
}  // namespace pin
