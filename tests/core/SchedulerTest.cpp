// Timers and per-frame updates: firing frames, counts, delays, replacement, cancelling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"

namespace {

using namespace engine;

// Gives each test a node in a running tree to hang timers on. The members depend on each other in
// order: the screen comes from the harness, and add() puts the node on the screen.
class Timers : public ::testing::Test {
  protected:
    Harness h;
    Screen* screen = h.runBareScreen();
    Scheduler& scheduler = Scheduler::instance();
    Node* node = add(Node::create());

    Node* add(Node* n) {
        screen->addChild(n);
        return n;
    }
    uint64_t frame() { return h.engine().frameNumber(); }
    // A handler that writes the frame of each firing.
    Scheduler::Handler recorder(std::vector<uint64_t>& out) {
        // Keeps a reference to the list, so the list has to outlive every step in which the timer
        // may fire.
        return [this, &out](float) { out.push_back(frame()); };
    }
};

// One schedule and the frames in which it must fire, counted from the moment of scheduling. A
// frame listed twice means two firings within it.
struct FiringCase {
    const char* what;
    bool oneShot;
    double interval;  // the delay for a one-shot
    int repeat;
    double delay;
    int frames;
    std::vector<uint64_t> firings;
};

TEST_F(Timers, FiringFrames) {
    using V = std::vector<uint64_t>;
    // A frame is 1/60 s. At 0.00625 s the first frame holds two intervals and leaves 0.0042 s; the
    // second then has 0.0208 s, which makes three. A delay stands in for the first interval: with
    // 0.25 s and an interval of 0.5 s the firings come at 0.25 s and 0.75 s, frames 15 and 45.
    const FiringCase cases[] = {
        {"every frame", false, 0, Scheduler::kForever, 0, 5, V{1, 2, 3, 4, 5}},
        {"every 0.1 s", false, 0.1, Scheduler::kForever, 0, 20, V{6, 12, 18}},
        {"shorter than a frame: whole intervals, remainder kept", false, 0.00625,
         Scheduler::kForever, 0, 2, V{1, 1, 2, 2, 2}},
        {"repeat 2 fires three times", false, 0.1, 2, 0, 40, V{6, 12, 18}},
        {"repeat 0 fires once", false, 0.1, 0, 0, 40, V{6}},
        {"delay first, then every interval", false, 0.1, 2, 0.5, 60, V{30, 36, 42}},
        {"delay shorter than the interval", false, 0.5, Scheduler::kForever, 0.25, 50, V{15, 45}},
        {"repeat counted within a frame's catch-up", false, 0.005, 3, 0, 5, V{1, 1, 1, 2}},
        {"every frame after a delay", false, 0, Scheduler::kForever, 0.05, 5, V{3, 4, 5}},
        {"one-shot of 0 s fires in the next frame", true, 0, 0, 0, 5, V{1}},
        {"one-shot at 0.25 s", true, 0.25, 0, 0, 30, V{15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = add(Node::create());
        std::vector<uint64_t> got;
        const uint64_t start = frame();
        auto handler = [&](float) { got.push_back(frame() - start); };
        if (c.oneShot)
            scheduler.after(n, "t", handler, c.interval);
        else
            scheduler.every(n, "t", handler, c.interval, c.repeat, c.delay);
        EXPECT_TRUE(got.empty());  // never at once
        h.step(c.frames);
        EXPECT_EQ(got, c.firings);
        // Clean-up drops the case's timer before the list its handler writes to goes out of scope.
        n->removeFromParent();
    }
}

TEST_F(Timers, ASubFrameIntervalKeepsItsRateOverASecond) {
    int count = 0;
    float argument = 0;
    scheduler.every(
        node, "scroll", [&](float dt) { ++count, argument = dt; }, 0.00625);
    h.step(60);
    // One second divided by 0.00625 s is 160, so no remainder is lost from frame to frame.
    EXPECT_EQ(count, 160);
    EXPECT_FLOAT_EQ(argument, 0.00625f);  // handlers get the interval
}

TEST_F(Timers, SchedulingAgainReplacesInPlace) {
    std::vector<uint64_t> a, b;
    scheduler.every(node, "a", recorder(a), 0.1);
    scheduler.every(node, "b", recorder(b), 0.1);
    h.step(3);

    // Without a delay the time gathered since the last firing is kept.
    scheduler.every(node, "a", recorder(a), 0.1);
    h.step(3);
    // Three frames before the replacement and three after it make up the 0.1 s.
    EXPECT_EQ(a, (std::vector<uint64_t>{6}));

    // With a delay it counts afresh, from the next frame.
    scheduler.every(node, "a", recorder(a), 0.1, Scheduler::kForever, 0.1);
    h.step(6);
    EXPECT_EQ(a, (std::vector<uint64_t>{6, 12}));
    EXPECT_EQ(b, (std::vector<uint64_t>{6, 12}));

    // A longer interval without a delay: 0.05 s gathered at frame 15, fires at 0.2 s.
    h.step(3);
    scheduler.every(node, "a", recorder(a), 0.2);
    h.step(12);
    // The 0.05 s already gathered leaves 0.15 s, nine frames after frame 15. Starting afresh would
    // have meant frame 27.
    EXPECT_EQ(a, (std::vector<uint64_t>{6, 12, 24}));
    EXPECT_EQ(scheduler.timerCount(), 2u);

    // It keeps its place in the firing order.
    std::vector<std::string> order;
    scheduler.every(
        node, "a", [&](float) { order.push_back("a"); }, 0);
    scheduler.every(
        node, "b", [&](float) { order.push_back("b"); }, 0);
    scheduler.every(
        node, "a", [&](float) { order.push_back("a2"); }, 0);
    h.step();
    // Only the newest handler under the name "a" runs, and still before "b", though it was
    // scheduled later.
    EXPECT_EQ(order, (std::vector<std::string>{"a2", "b"}));
}

TEST_F(Timers, AHandlerMayCancelOrReplaceItselfDuringCatchUp) {
    int fired = 0;
    scheduler.every(
        node, "self",
        [&](float) {
            if (++fired == 2) scheduler.cancel(node, "self");
        },
        0.001);
    h.step(3);
    // One frame holds 16 intervals of 0.001 s. The cancel in the second firing has to end the
    // catch-up at once, not after the frame.
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(scheduler.isScheduled(node, "self"));

    int slow = 0;
    scheduler.every(
        node, "slow",
        [&](float) {
            ++slow;
            scheduler.every(
                node, "slow", [&](float) { ++slow; }, 0.1);  // no more catch-up now
        },
        0.001);
    h.step();
    EXPECT_EQ(slow, 1);
    h.step(6);
    // The replacement counts in its own interval of 0.1 s, so these six frames bring just one more
    // firing.
    EXPECT_EQ(slow, 2);
}

struct Ticker : Node {
    void tick(float) { ++ticks; }
    void onFrame(float dt) override {
        order->push_back("frame");
        lastDt = dt;
    }
    int ticks = 0;
    float lastDt = -1;
    std::vector<std::string>* order = nullptr;
};

TEST_F(Timers, MemberFunctionKeysAndPerFrameUpdatesBeforeTimers) {
    std::vector<std::string> order;
    auto* t = create<Ticker>();
    // Has to be set before frame updates are turned on, as onFrame writes through it without a
    // check.
    t->order = &order;
    screen->addChild(t);
    scheduler.every(t, &Ticker::tick, 0);
    scheduler.every(
        t, "after", [&](float) { order.push_back("timer"); }, 0);
    t->setFrameUpdates(true);
    h.step(2);
    EXPECT_EQ(t->ticks, 2);
    EXPECT_EQ(order, (std::vector<std::string>{"frame", "timer", "frame", "timer"}));
    EXPECT_FLOAT_EQ(t->lastDt, float(Harness::kFrame));
    EXPECT_TRUE(scheduler.isScheduled(t, &Ticker::tick));
    scheduler.cancel(t, &Ticker::tick);
    t->setFrameUpdates(false);
    h.step(2);
    EXPECT_EQ(t->ticks, 2);
    // The four entries from before plus two from the "after" timer, which is still running; the
    // frame updates add none.
    EXPECT_EQ(order.size(), 6u);
}

TEST_F(Timers, OffTreeTargetsGatherNothingAndDestroyedTargetsLoseTheirTimers) {
    std::vector<uint64_t> got;
    Node* n = add(Node::create());
    // Keeps the node alive during its 30 frames off the tree.
    n->retain();
    scheduler.every(n, "t", recorder(got), 0.1);
    h.step(3);
    n->removeFromParent(false);  // paused, not cleaned up
    h.step(30);
    screen->addChild(n);
    n->release();
    h.step(3);
    // Three frames gathered before the removal and three after the return make 0.1 s; the 30
    // between do not count, so it fires in frame 3 + 30 + 3.
    EXPECT_EQ(got, (std::vector<uint64_t>{36}));

    // Destroyed: the timer goes with it, without a call.
    n->removeFromParent(false);
    h.step();
    EXPECT_EQ(scheduler.timerCount(), 0u);

    // Scheduled during the timer pass: first advances in the next frame.
    std::vector<uint64_t> late;
    scheduler.after(
        node, "outer", [&](float) { scheduler.every(node, "inner", recorder(late), 0); }, 0);
    uint64_t start = frame();
    h.step(2);
    // The outer timer fires in the first frame and schedules the inner one there, which first
    // fires a frame later.
    EXPECT_EQ(late, (std::vector<uint64_t>{start + 2}));
}

TEST_F(Timers, BadInputIsLoggedAndHarmless) {
    resetLog();
    scheduler.every(
        nullptr, "t", [](float) {}, 1);
    scheduler.every(node, "t", nullptr, 1);
    scheduler.every(
        node, "neg", [](float) {}, -1);
    scheduler.cancel(node, "missing");
    scheduler.cancel(nullptr, "missing");
    // One line for the null node given to every(); cancelling with a null node adds no second one.
    EXPECT_EQ(countLogLines("null node", "engine"), 1u);
    EXPECT_EQ(countLogLines("empty handler", "engine"), 1u);
    EXPECT_EQ(countLogLines("below 0", "engine"), 1u);
    // The timer with the negative interval is logged but still scheduled, and it is the only one
    // of the three that is.
    EXPECT_EQ(scheduler.timerCount(), 1u);
}

}  // namespace
