// The screen runner: visible size, replacement timing, transitions, the frame loop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/RecordingCanvas.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Screen.h"

namespace {

using namespace engine;

// The design width is kept and the height follows from the frame's proportions, rounded up: 720 x
// 1280 at width 1000 gives 1280 * 1000 / 720 = 1777.8, so 1778. The design height plays no part in
// the expected values.
TEST(VisibleSize, FixedWidthDesignResolution) {
    struct Case {
        Size frame;
        Size design;
        Size visible;
    };
    const Case cases[] = {
        {{1080, 2340}, {1000, 2000}, {1000, 2167}},  // 2166.67 rounded up
        {{1080, 1920}, {1200, 2000}, {1200, 2134}},  // a short screen
        {{720, 1280}, {1000, 2000}, {1000, 1778}},  {{1000, 2000}, {1000, 2000}, {1000, 2000}},
        {{1440, 3200}, {1000, 2000}, {1000, 2223}},
    };
    for (const auto& c : cases) {
        Harness h(c.frame);
        h.screens().setDesignResolution(c.design.width, c.design.height);
        EXPECT_EQ(h.screens().visibleSize(), c.visible) << c.frame;
        EXPECT_EQ(h.screens().frameSize(), c.frame);
    }
    // Set twice, the second wins.
    Harness h({1080, 2000});
    h.screens().setDesignResolution(1000, 2000);
    h.screens().setDesignResolution(1200, 2000);
    // 2000 * 1200 / 1080 = 2222.2, so 2223. Had the first width stayed in force, the height would
    // be 1852.
    EXPECT_EQ(h.screens().visibleSize(), Size(1200, 2223));
    EXPECT_EQ(h.screens().visibleOrigin(), Vec2(0, 0));
}

// A screen that reports its life.
struct Probe : Screen {
    // The log is borrowed and has to outlive the probe, because the destructor still writes to it.
    Probe(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    ~Probe() override { log->push_back(name + " gone"); }
    void onEnter() override { log->push_back(name + " starts"); }
    void onExit() override { log->push_back(name + " stops"); }
    std::vector<std::string>* log;
    std::string name;
};

// Refuses its own set-up, to drive create() down its failure path.
struct Failing : Screen {
    bool init() override { return false; }
};

class Screens : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order of declaration, so a probe freed while the harness is
    // torn down can still write its last line here.
    std::vector<std::string> log;  // outlives the harness
    Harness h;
    // Bound through h, so it has to stay declared after it.
    ScreenRunner& runner = h.screens();

    Probe* probe(const char* name) { return create<Probe>(&log, name); }
    uint64_t frame() { return h.engine().frameNumber(); }
};

TEST_F(Screens, FailedSetUpGivesNoScreen) {
    EXPECT_EQ(create<Failing>(), nullptr);
}

// The request is made from inside a scheduled callback of the old screen, the case where freeing
// that screen at once would pull it from under running code.
TEST_F(Screens, ReplaceAtOnceTakesEffectAtTheScreenChangeAndFreesTheOldScreen) {
    Probe* first = probe("first");
    runner.runFirst(first);
    EXPECT_EQ(runner.runningScreen(), first);
    int stops = 0;
    struct Stop : CustomAction {
        // With a length of 10 the action cannot run out in the two frames stepped here, so the one
        // stop counted below comes from its screen leaving.
        explicit Stop(int* n) : CustomAction(10), n(n) {}
        void onUpdate(double) override {}
        void onStop() override { ++*n; }
        int* n;
    };
    first->begin(makeStrong<Stop>(&stops));
    h.step();
    // Drops the entry of the first screen's start, so the list checked below holds the change
    // alone.
    log.clear();

    bool codeAfterRan = false;
    Scheduler::instance().after(
        first, "leave",
        [&](float) {
            runner.replace(probe("second"));
            codeAfterRan = true;
            EXPECT_EQ(runner.runningScreen(), first);  // the old screen lives on for now
        },
        0);
    // The delay of 0 makes the callback fire within this step, and the change it asks for is
    // applied before the step returns.
    h.step();
    EXPECT_TRUE(codeAfterRan);
    // The new screen starts before the old one is freed, so both are alive for a moment.
    EXPECT_EQ(log, (std::vector<std::string>{"first stops", "second starts", "first gone"}));
    EXPECT_EQ(stops, 1);
    ASSERT_NE(runner.runningScreen(), nullptr);
    EXPECT_EQ(static_cast<Probe*>(runner.runningScreen())->name, "second");
    // Entry 0 is the first screen's own start; entry 1 is the replacement, stamped with the frame
    // in which it was asked for.
    ASSERT_EQ(h.screenChanges().size(), 2u);
    EXPECT_EQ(h.screenChanges()[1].frame, frame());
    EXPECT_EQ(h.screenChanges()[1].kind, TransitionKind::None);
}

TEST_F(Screens, TheLastRequestOfAFrameWinsAndNullIsRefused) {
    runner.runFirst(probe("first"));
    h.step();
    log.clear();
    runner.replace(probe("a"));
    runner.replace(nullptr);
    runner.replace(probe("b"));
    EXPECT_EQ(countLogLines("with no screen refused", "engine"), 1u);
    h.step();
    // The overtaken screen has neither a start nor a stop, as it was never entered. It is freed
    // after the change, not inside the replace() call that displaced it.
    EXPECT_EQ(log, (std::vector<std::string>{"first stops", "b starts", "first gone", "a gone"}));
    EXPECT_EQ(h.screenChanges().back().screenClass, "(anonymous namespace)::Probe");
}

TEST_F(Screens, FadeFreezesTheOldScreenRunsTheNewOneAndLocksInput) {
    Probe* oldScreen = probe("old");
    runner.runFirst(oldScreen);
    // Held by a strong reference because its position is read again after the old screen has been
    // freed.
    Strong<Node> oldNode = Node::create();
    oldScreen->addChild(oldNode);
    // 600 units in 10 seconds is one unit a frame at 60 frames a second, so x counts the frames in
    // which the old screen's actions ran.
    oldNode->begin(Move::by(10, {600, 0}));
    h.step();
    EXPECT_FLOAT_EQ(oldNode->position().x, 1);
    log.clear();

    Probe* newScreen = probe("new");
    newScreen->addChild(ColorLayer::create({0, 255, 0}, 255));
    int newTicks = 0;
    Scheduler::instance().every(
        newScreen, "tick", [&](float) { ++newTicks; }, 0);
    runner.replace(newScreen, Transition::fade(0.5));
    h.step();  // the change applies at the end of this frame, after the old screen's actions
    EXPECT_FLOAT_EQ(oldNode->position().x, 2);
    EXPECT_EQ(runner.runningScreen(), newScreen);
    EXPECT_TRUE(runner.isTransitionRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"old stops", "new starts"}));

    // A request during the transition waits for its end.
    runner.replace(probe("later"));
    RecordingCanvas canvas;
    int lockedFrames = 0;
    for (int i = 0; i < 30; ++i) {
        // Sampled before the step, so a count of 30 says the transition was still running when the
        // last of its frames began.
        if (runner.isTransitionRunning()) ++lockedFrames;
        canvas.clear();
        h.stepDrawing(canvas);
        // Six of the 30 frames are drawn by now, so progress is 0.2. Black reaches full strength
        // at the halfway mark: 0.2 / 0.5 = 40 %, and 0.4 * 255 = 102.
        if (i == 5) {
            // A fifth of the way: the old screen under black at 40 %.
            ASSERT_FALSE(canvas.calls().empty());
            EXPECT_EQ(canvas.calls().back().vertices[0].alpha, 102);
            EXPECT_EQ(canvas.calls().back().vertices[0].color, Color::black());
        }
        // 24 of 30 frames give a progress of 0.8. Black now recedes: (1 - 0.8) / 0.5 is 40 %
        // again. Two draw calls mean that the old screen is no longer drawn.
        if (i == 23) {
            // Four fifths: the new screen (its green layer) under black at 40 %.
            ASSERT_EQ(canvas.calls().size(), 2u);
            EXPECT_EQ(canvas.calls()[0].vertices[0].color, Color(0, 255, 0));
            EXPECT_EQ(canvas.calls()[1].vertices[0].alpha, 102);
        }
    }
    EXPECT_EQ(lockedFrames, 30);
    EXPECT_FLOAT_EQ(oldNode->position().x, 2);  // frozen all along
    // 31 steps have passed since the task was set. The one that applied the change did not tick
    // it, as the new screen was not yet running.
    EXPECT_EQ(newTicks, 30);                    // running from the start
    // At the end of frame 30 of the fade the old screen goes and the waiting request runs.
    EXPECT_EQ(log, (std::vector<std::string>{"old stops", "new starts", "old gone", "new stops",
                                             "later starts", "new gone"}));
}

TEST_F(Screens, SlidesMoveTheNewScreenInOverTheOldOne) {
    h.screens().setDesignResolution(1000, 2000);
    const float height = runner.visibleSize().height;
    for (auto transition : {Transition::slideFromBottom(0.25), Transition::slideFromRight(0.1)}) {
        SCOPED_TRACE(transitionName(transition.kind));
        Screen* a = Screen::create();
        a->addChild(ColorLayer::create({1, 0, 0}, 255, 10, 10));
        // The second round finds the first round's screen still running, so it has to replace it;
        // runFirst() serves the first round.
        if (runner.runningScreen())
            runner.replace(a);
        else
            runner.runFirst(a);
        // Lets the request for a take effect. Without this step the request for b would override
        // it, the last one of a frame winning.
        h.step();
        // Made in the frame it is handed over, as game code does.
        Screen* b = Screen::create();
        b->addChild(ColorLayer::create({2, 0, 0}, 255, 10, 10));
        runner.replace(b, transition);
        h.step();
        RecordingCanvas canvas;
        h.stepDrawing(canvas);
        ASSERT_EQ(canvas.calls().size(), 2u);
        EXPECT_EQ(canvas.calls()[0].vertices[0].position, Vec2(0, 0));  // the old one stays
        // One frame of the slide has been drawn and the travel is linear. For 0.1 seconds that
        // frame is a sixth of the way, which leaves 1000 * 5 / 6 = 833.3 units to the right.
        const double rest = 1 - Harness::kFrame / transition.duration;
        const Vec2 expected = transition.kind == TransitionKind::SlideFromBottom
                                  ? Vec2{0, float(-height * rest)}
                                  : Vec2{float(1000 * rest), 0};
        EXPECT_NEAR(canvas.calls()[1].vertices[0].position.x, expected.x, 1e-2);
        EXPECT_NEAR(canvas.calls()[1].vertices[0].position.y, expected.y, 1e-2);
        EXPECT_EQ(b->position(), Vec2(0, 0));  // a drawing offset only
        // One frame is already spent, so a whole duration more is enough to carry the slide past
        // its end.
        h.advance(transition.duration);
        EXPECT_FALSE(runner.isTransitionRunning());
        EXPECT_EQ(h.screenChanges().back().kind, transition.kind);
        EXPECT_EQ(h.screenChanges().back().duration, transition.duration);
    }
}

TEST_F(Screens, WhileTheLoopIsStoppedNothingRunsAndTheFirstFrameAfterHasNoDelta) {
    Screen* screen = h.runBareScreen();
    Node* n = Node::create();
    screen->addChild(n);
    n->begin(Move::by(1, {60, 0}));
    int ticks = 0;
    Scheduler::instance().every(
        n, "t", [&](float) { ++ticks; }, 0);
    h.step(2);
    runner.stopLoop();
    const uint64_t stoppedAt = frame();
    h.step(10);
    EXPECT_EQ(frame(), stoppedAt);
    EXPECT_EQ(ticks, 2);
    EXPECT_FLOAT_EQ(n->position().x, 2);
    runner.startLoop();
    h.step();
    // The restart frame has a delta of zero: the move stays where it was, yet the per-frame task
    // still ticks.
    EXPECT_EQ(runner.frameDelta(), 0);
    EXPECT_FLOAT_EQ(n->position().x, 2);
    EXPECT_EQ(ticks, 3);
    h.step();
    EXPECT_FLOAT_EQ(n->position().x, 3);
    // Two frames before the stop, none for the restart frame and one after it; the ten stopped
    // steps add nothing.
    EXPECT_NEAR(runner.totalTime(), 3 * Harness::kFrame, 1e-12);
    // A stalled frame is credited a quarter second at most.
    h.engine().runFrame(3.0);
    EXPECT_EQ(runner.frameDelta(), 0.25);
}

// Counts its living instances through a borrowed counter, so the test can see when the screen lets
// its world go.
struct CountingWorld : ScreenWorld {
    explicit CountingWorld(int* alive) : alive(alive) { ++*alive; }
    ~CountingWorld() override { --*alive; }
    void step(double) override {}
    int* alive;
};

TEST_F(Screens, APhysicsScreenGetsItsWorldFromTheInstalledFactory) {
    // Static, so the factory lambda can reach it without a capture.
    static int alive = 0;
    PhysicsScreen::setWorldFactory([](PhysicsScreen&) -> std::unique_ptr<ScreenWorld> {
        return std::make_unique<CountingWorld>(&alive);
    });
    {
        Strong<PhysicsScreen> screen = PhysicsScreen::create();
        EXPECT_NE(screen->world(), nullptr);
        EXPECT_EQ(alive, 1);
    }
    // The count is checked one frame after the strong reference is dropped, so the test does not
    // demand that the world goes right at the closing brace.
    h.step();
    EXPECT_EQ(alive, 0);
    // The factory is set on the class, not on one screen, so it would otherwise stay in force for
    // later tests.
    PhysicsScreen::setWorldFactory(nullptr);
}

}  // namespace
