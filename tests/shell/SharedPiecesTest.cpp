// The shake action and the grid point.

#include <gtest/gtest.h>

#include <cmath>

#include "ShellRun.h"
#include "engine/core/Node.h"
#include "engine/system/Random.h"
#include "shell/NSPoint.h"
#include "shell/Shake.h"

using shell::Shake;

namespace {

// Away from the origin, so a shake that set its bare offset as the position would fail the checks
// as surely as one that drifted.
constexpr engine::Vec2 kHome{300, 400};

// Runs `shake` on a node at kHome and hands `check` the offset and the share of the time still
// to run after every frame of the action.
template <typename Check>
void runShake(shelltest::ShellRun& run, engine::Strong<Shake> shake, Check check) {
    // The harness has to step a running screen for the action to advance, so the node is added to
    // one before the shake begins.
    engine::Screen* screen = run.harness().runBareScreen();
    engine::Node* node = engine::Node::create();
    node->setPosition(kHome);
    screen->addChild(node);
    const double duration = shake->duration();
    node->begin(shake);
    const int frames = int(std::lround(duration * 60));
    // Ends one frame short of the duration, so the share handed to `check` stays above zero and
    // may be divided by. A shake of 0.5 s has 30 frames, and the last check, at k = 29, gets 1/30.
    for (int k = 1; k < frames; ++k) {
        run.harness().step();
        check(node->position() - kHome, (duration - k / 60.0) / duration);
    }
    // These steps carry the action past its end. The comparison is exact because the node must be
    // set back to its start, not left at a small last offset.
    run.harness().step(2);
    EXPECT_EQ(node->position(), kHome);
}

}  // namespace

TEST(ShakeAction, StaysWithinAShrinkingBoundAndPutsTheNodeBack) {
    shelltest::ShellRun run;
    double largest = 0;
    runShake(run, Shake::create(1.0f, 12), [&](engine::Vec2 offset, double left) {
        const double bound = 12 * left + 1e-4;
        EXPECT_LE(std::fabs(offset.x), bound);
        EXPECT_LE(std::fabs(offset.y), bound);
        // Only the first half counts, where the bound is still above 6, so a largest offset over 4
        // is within reach.
        if (left > 0.5) largest = std::max(largest, double(std::fabs(offset.x)));
    });
    EXPECT_GT(largest, 4) << "the node hardly moved";
}

TEST(ShakeAction, BothAxesDrawFromMinusTheFirstStrengthToTheSecond) {
    shelltest::ShellRun run;
    double lowest = 0, highest = 0;
    runShake(run, Shake::createWithStrength(0.5f, 10, 4), [&](engine::Vec2 offset, double left) {
        for (float d : {offset.x, offset.y}) {
            // At half time an offset of -3 gives a draw of -6. Dividing by a small share also
            // magnifies float rounding, hence the wider tolerance below.
            const double raw = d / left;  // the draw before it was scaled down
            EXPECT_GE(raw, -10 - 1e-3);
            EXPECT_LT(raw, 4 + 1e-3);
            lowest = std::min(lowest, raw);
            highest = std::max(highest, raw);
        }
    });
    // A symmetric range of 4 could never get below -4, and one of 10 would break the upper bound
    // above.
    EXPECT_LT(lowest, -4) << "the range is not the asymmetric one";
    EXPECT_GT(highest, 0);
}

TEST(ShakeAction, StoppedEarlyItPutsTheNodeBackToo) {
    shelltest::ShellRun run;
    engine::Screen* screen = run.harness().runBareScreen();
    engine::Node* node = engine::Node::create();
    node->setPosition(kHome);
    screen->addChild(node);
    engine::Action* action = node->begin(Shake::create(2.0f, 30));
    run.harness().step(10);
    EXPECT_NE(node->position(), kHome);
    // No frame is stepped after this, so the cancel itself has to restore the position.
    node->cancelAction(action);
    EXPECT_EQ(node->position(), kHome);
}

TEST(ShakeAction, RangeRandScalesTheSharedRandStream) {
    shelltest::ShellRun run;
    engine::random::srand(77);
    const int first = engine::random::rand();
    const int second = engine::random::rand();
    // Seeding again replays the two draws just read, so each rangeRand call must use up exactly
    // one. A draw of 2^30 is the fraction 0.5 and maps to -10 + 14 * 0.5 = -3.
    engine::random::srand(77);
    EXPECT_FLOAT_EQ(Shake::rangeRand(-10, 4), -10 + 14 * float(first / 2147483648.0));
    EXPECT_FLOAT_EQ(Shake::rangeRand(0, 1), float(second / 2147483648.0));
    EXPECT_EQ(Shake::createWithStrength(-1, 1, 1), nullptr);
}

TEST(GridPoint, HoldsItsPairWithOneReferenceForTheMaker) {
    shelltest::ShellRun run;
    shell::NSPoint* point = shell::NSPoint::pointWithX(3, 7);
    EXPECT_EQ(point->x, 3);
    EXPECT_EQ(point->y, 7);
    EXPECT_EQ(point->referenceCount(), 1);
    engine::Weak<shell::NSPoint> watch(point);
    run.harness().step();  // not released at the end of the frame
    ASSERT_TRUE(watch);
    point->initWithX(5, 1);
    EXPECT_EQ(point->x + point->y, 6);
    // The maker's reference is the only one, since the weak watch adds none, so this release
    // destroys the point.
    point->release();
    EXPECT_FALSE(watch);
}
