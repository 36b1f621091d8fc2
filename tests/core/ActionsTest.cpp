// Timed actions: each kind's values, stacking, chains and carry, loops, stop hooks, timing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Sprite.h"

namespace {

using namespace engine;

// Shared stage for the tests below: a bare running screen with one empty node on it. Members are
// built in the order written, so `h` must stand before `screen` and `node`, whose initialisers use
// it.
class Actions : public ::testing::Test {
  protected:
    // Outlives the harness: stop hooks of actions still running at the end write here.
    std::vector<std::string> events;
    Harness h;
    Screen* screen = h.runBareScreen();
    Node* node = add(Node::create());

    // Puts a node on the running screen, so its actions advance with each step, and hands the
    // pointer back for use in one expression.
    Node* add(Node* n) {
        screen->addChild(n);
        return n;
    }
    // Every test gets a fresh harness, so the first `h.step()` is frame 1; the frame lists
    // expected below count from there.
    uint64_t frame() { return h.engine().frameNumber(); }
};

// Records its hooks, with the frame each came in.
struct Probe : CustomAction {
    // The duration goes to the base class. The caller keeps ownership of the log, which must
    // outlive the action because `onStop` may write to it late.
    Probe(double d, std::vector<std::string>* log, std::string name = "probe")
        : CustomAction(d), log(log), name(std::move(name)) {}
    void onStart(Node&) override { log->push_back(name + " start"); }
    // Takes no log entry, so the event lists below hold only starts and stops; progress is read
    // from these fields instead.
    void onUpdate(double f) override {
        lastF = f;
        lastElapsed = elapsed();
        ++updates;
    }
    void onStop() override { log->push_back(name + " stop"); }
    std::vector<std::string>* log;
    std::string name;
    double lastF = -1;
    double lastElapsed = -1;
    int updates = 0;
};

// One row of the table test: `setUp` puts the node in its start state, `action` makes a new
// action, and `read` returns the values compared with `atMid` and then `atEnd`.
struct ValueCase {
    const char* what;
    std::function<void(Node*)> setUp;
    std::function<Strong<Action>()> action;
    // Frames to run before the middle check, at 60 a second: 15 frames are 0.25 s, half of a 0.5 s
    // action.
    int midFrames;
    std::function<std::vector<float>(Node*)> read;
    std::vector<float> atMid;
    std::vector<float> atEnd;
};

std::vector<float> pos(Node* n) {
    return {n->position().x, n->position().y};
}

// The rows also pin down choices that are easy to break. `Turn::to` takes the shorter way, so 10
// to 350 passes 0, yet ends on 350 as given and not on -10; an exact half turn from 0 to 180 runs
// downwards through -90. Opacity is rounded: half of 255 is 127.5 and reads 128, and a third of
// the way from 100 to 200 reads 133.
TEST_F(Actions, EachKindGoesFromTheCurrentValueAndEndsExactlyOnItsTarget) {
    const ValueCase cases[] = {
        {"Move::to",
         [](Node* n) { n->setPosition(0, 0); },
         [] {
             return Move::to(0.5, {100, 0});
         },
         15,
         pos,
         {50, 0},
         {100, 0}},
        {"Move::by",
         [](Node* n) { n->setPosition(10, 10); },
         [] {
             return Move::by(0.5, {60, -30});
         },
         15,
         pos,
         {40, -5},
         {70, -20}},
        {"Move::by reversed",
         [](Node* n) { n->setPosition(10, 10); },
         [] {
             // Reversing negates the offset to (-60, 30). From (10, 10) that gives (-20, 25)
             // halfway and (-50, 40) at the end.
             return Move::by(0.5, {60, -30})->reversed();
         },
         15,
         pos,
         {-20, 25},
         {-50, 40}},
        {"Hop::by: a hop of 40 twice",
         [](Node* n) { n->setPosition(0, 0); },
         [] {
             // Two hops in 0.4 s take 12 frames each. Frame 6 is a quarter of the whole way, so x
             // is 25, and the top of the first hop, so y is 40.
             return Hop::by(0.4, {100, 0}, 40, 2);
         },
         6,
         pos,
         {25, 40},
         {100, 0}},
        {"Hop::to back to the place",
         [](Node* n) { n->setPosition(10, 10); },
         [] {
             // With no distance to cover only the hop shows: at 12 of 24 frames y is 10 + 40 = 50.
             return Hop::to(0.4, {10, 10}, 40, 1);
         },
         12,
         pos,
         {10, 50},
         {10, 10}},
        {"Scale::to",
         [](Node* n) { n->setScale(1); },
         [] { return Scale::to(0.5, 2); },
         15,
         [](Node* n) {
             return std::vector<float>{n->scaleX(), n->scaleY()};
         },
         {1.5f, 1.5f},
         {2, 2}},
        {"Scale::to per axis",
         [](Node* n) { n->setScale(1, 2); },
         [] { return Scale::to(0.5, 3, 0); },
         15,
         [](Node* n) {
             // The axes run independently: x goes from 1 to 3 and is 2 halfway, y goes from 2 to 0
             // and is 1.
             return std::vector<float>{n->scaleX(), n->scaleY()};
         },
         {2, 1},
         {3, 0}},
        {"Turn::to the short way down",
         [](Node* n) { n->setRotation(10); },
         [] { return Turn::to(0.5, 350); },
         15,
         [](Node* n) { return std::vector<float>{n->rotation()}; },
         {0},
         {350}},
        {"Turn::to the short way up",
         [](Node* n) { n->setRotation(170); },
         [] { return Turn::to(0.5, -170); },
         15,
         [](Node* n) { return std::vector<float>{n->rotation()}; },
         {180},
         {-170}},
        {"Turn::to half a turn goes back",
         [](Node* n) { n->setRotation(0); },
         [] { return Turn::to(0.5, 180); },
         15,
         [](Node* n) { return std::vector<float>{n->rotation()}; },
         {-90},
         {180}},
        {"Turn::by",
         [](Node* n) { n->setRotation(30); },
         [] { return Turn::by(0.5, 720); },
         15,
         [](Node* n) { return std::vector<float>{n->rotation()}; },
         {390},
         {750}},
        {"Fade::out rounds",
         [](Node* n) { n->setOpacity(255); },
         [] { return Fade::out(0.5); },
         15,
         [](Node* n) { return std::vector<float>{float(n->opacity())}; },
         {128},
         {0}},
        {"Fade::to from the current opacity",
         [](Node* n) { n->setOpacity(100); },
         [] { return Fade::to(0.5, 200); },
         10,
         [](Node* n) { return std::vector<float>{float(n->opacity())}; },
         {133},
         {200}},
        {"Fade::in of an opaque node changes nothing",
         [](Node* n) { n->setOpacity(255); },
         [] { return Fade::in(0.5); },
         15,
         [](Node* n) { return std::vector<float>{float(n->opacity())}; },
         {255},
         {255}},
        {"Tint::to",
         [](Node* n) {
             n->setColor({255, 0, 100});
         },
         [] {
             // Each channel runs by itself: red falls and green rises through 127.5, both rounded
             // to 128, while blue already has its target value.
             return Tint::to(0.5, {0, 255, 100});
         },
         15,
         [](Node* n) {
             Color c = n->color();
             return std::vector<float>{float(c.r), float(c.g), float(c.b)};
         },
         {128, 128, 100},
         {0, 255, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = add(Node::create());
        c.setUp(n);
        // This reference keeps the action alive after the node has dropped it, so `hasStopped` can
        // still be asked below.
        Strong<Action> a = c.action();
        n->begin(a);
        h.step(c.midFrames);
        auto mid = c.read(n);
        for (size_t i = 0; i < mid.size(); ++i) EXPECT_NEAR(mid[i], c.atMid[i], 1e-3) << i;
        // Far more frames than the longest row needs, so the check also shows that the value stays
        // put after the end.
        h.step(60);
        // Compared exactly, unlike the middle values: an action must land on its target without
        // rounding drift.
        EXPECT_EQ(c.read(n), c.atEnd);
        EXPECT_TRUE(a->hasStopped());
        EXPECT_EQ(n->runningActionCount(), 0u);
    }
}

TEST_F(Actions, InstantKindsActAtTheirFirstUpdate) {
    node->setPosition(5, 5);
    node->begin(Chain::of(SetVisible::of(false), SetPosition::of({40, 50})));
    // `begin` alone changes nothing here; both instant actions then take effect in the same single
    // frame.
    EXPECT_TRUE(node->isVisible());
    h.step();
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->position(), Vec2(40, 50));
}

TEST_F(Actions, StartValuesAreTakenAtBeginAndTheFirstUpdateComesNextFrame) {
    auto& log = events;
    log.clear();
    auto probe = makeStrong<Probe>(1.0, &log);
    // Begun during frame 1's timer pass: starts at once, first advances in frame 2.
    Scheduler::instance().after(
        node, "go", [&](float) { node->begin(probe); }, 0);
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"probe start"}));
    EXPECT_EQ(probe->updates, 0);
    h.step();
    EXPECT_EQ(probe->updates, 1);
    // The first update advances by one whole frame; the part of frame 1 left after the timer is
    // not counted.
    EXPECT_NEAR(probe->lastElapsed, 1.0 / 60, 1e-12);

    // A Move::to starts from where the node is at begin, not at its first update.
    node->setPosition(0, 0);
    node->begin(Move::to(0.5, {300, 0}));
    node->setPosition(1000, 0);
    h.step();
    // One of 30 frames covers 300 / 30 = 10 from the start at x = 0. Had the start been read at
    // the first update, x would still be near 1000.
    EXPECT_FLOAT_EQ(node->position().x, 10);
}

TEST_F(Actions, RelativeMovesAddUpAndAbsoluteMovesTakeTheLaterTarget) {
    node->setPosition(0, 0);
    node->begin(Move::by(0.5, {100, 0}));
    node->begin(Move::by(0.5, {0, 40}));
    h.step(10);
    node->begin(Move::by(0.2, {10, 10}));  // a third that starts later and ends together
    // Now 30 frames have passed, enough for all three moves, so the offsets add up: 100 + 10
    // across and 40 + 10 up.
    h.step(20);
    EXPECT_EQ(node->position(), Vec2(110, 50));

    Node* other = add(Node::create());
    other->begin(Move::to(0.5, {100, 0}));
    // Both moves set an absolute position for the same frames; the one begun later has the last
    // word, so nothing of the first target remains.
    other->begin(Move::to(0.5, {0, 100}));
    h.step(30);
    EXPECT_EQ(other->position(), Vec2(0, 100));

    // A hop stacks with a move.
    Node* third = add(Node::create());
    // A hop without distance adds only height, which peaks at 30 after 15 of its 30 frames and
    // returns to 0, leaving the move's 50 across.
    third->begin(Hop::by(0.5, {0, 0}, 30, 1));
    third->begin(Move::by(0.5, {50, 0}));
    h.step(15);
    EXPECT_NEAR(third->position().y, 30, 1e-3);
    h.step(15);
    EXPECT_EQ(third->position(), Vec2(50, 0));
}

TEST_F(Actions, ChainCarriesLeftoverTimeAndRunsCallbacksInTheFrameTheirPredecessorEnds) {
    // Both pieces end inside the first frame.
    std::vector<uint64_t> calls;
    // The two moves need 0.01 s together, less than the 0.0167 s of a frame, so the callback must
    // also run in frame 1.
    node->begin(Chain::of(Move::by(0.005, {10, 0}), Move::by(0.005, {10, 0}),
                          Call::of([&] { calls.push_back(frame()); })));
    h.step();
    EXPECT_EQ(node->position(), Vec2(20, 0));
    EXPECT_EQ(calls, (std::vector<uint64_t>{1}));

    // What a short wait leaves of a frame goes into the move after it.
    Node* n = add(Node::create());
    n->begin(Chain::of(Wait::of(0.01), Move::by(1.0 / 60, {60, 0})));
    h.step();
    EXPECT_NEAR(n->position().x, 24, 1e-3);  // (1/60 − 0.01) / (1/60) of the way
    h.step();
    EXPECT_EQ(n->position().x, 60);

    // A callback after a half-second move runs in frame 30 of it.
    calls.clear();
    // Taken between frames: the move first advances in frame `start` + 1, so its 30th frame is
    // `start` + 30. The ten extra steps would reveal a second call.
    uint64_t start = frame();
    n->begin(Chain::of(Move::to(0.5, {0, 0}), Call::of([&] { calls.push_back(frame()); })));
    h.step(40);
    EXPECT_EQ(calls, (std::vector<uint64_t>{start + 30}));
}

TEST_F(Actions, LoopRunsNTimesAndCallsBackNPlusOneTimesFromTheFirstUpdate) {
    std::vector<uint64_t> calls;
    node->begin(
        Loop::of(Chain::of(Call::of([&] { calls.push_back(frame()); }), Wait::of(0.06)), 4));
    h.step(30);
    // Runs start at 0, 0.06, 0.12, 0.18 s of action time.
    EXPECT_EQ(calls, (std::vector<uint64_t>{1, 4, 8, 11}));
    EXPECT_EQ(node->runningActionCount(), 0u);

    // Each run restarts from the node's current values.
    Node* n = add(Node::create());
    n->begin(Loop::of(Move::by(0.1, {10, 0}), 3));
    // Three runs of 6 frames each. If every run began from the first start value, x would end at
    // 10 instead of 30.
    h.step(18);
    EXPECT_EQ(n->position().x, 30);
}

TEST_F(Actions, LoopForeverRunsWithoutEndAndAnInstantBodyRunsOnceAFrame) {
    node->setPosition(0, 0);
    node->begin(LoopForever::of(Chain::of(Move::by(0.1, {10, 0}), Move::by(0.1, {-10, 0}))));
    // One round there and back takes 12 frames, so 60 frames are five full rounds and x is back at
    // 0 with the action still running.
    h.step(60);
    EXPECT_NEAR(node->position().x, 0, 1e-3);
    EXPECT_EQ(node->runningActionCount(), 1u);

    int calls = 0;
    // A body without duration uses up no time, so carrying leftover time into the next run would
    // never finish the frame. One run per update prevents that.
    add(Node::create())->begin(LoopForever::of(Call::of([&] { ++calls; })));
    h.step(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(Actions, TogetherEndsEachChildAtItsOwnTimeAndEndsWithTheLongest) {
    auto& log = events;
    log.clear();
    std::vector<uint64_t> done;
    // The chain moves on only when the longer probe ends: 0.3 s is 18 frames, hence the callback
    // in frame 18, while the short probe stops in frame 6.
    node->begin(Chain::of(
        Together::of(makeStrong<Probe>(0.1, &log, "short"), makeStrong<Probe>(0.3, &log, "long")),
        Call::of([&] { done.push_back(frame()); })));
    h.step(6);
    EXPECT_EQ(log, (std::vector<std::string>{"short start", "long start", "short stop"}));
    h.step(20);
    EXPECT_EQ(log.back(), "long stop");
    EXPECT_EQ(done, (std::vector<uint64_t>{18}));
}

TEST_F(Actions, StopHooksRunExactlyOnceHoweverAnActionEnds) {
    struct Way {
        const char* what;
        // Ends the chain that holds the probe. It gets both the node and the chain, because some
        // ways act on one and some on the other.
        std::function<void(Node*, Action*)> end;
    };
    const Way ways[] = {
        {"natural end", [&](Node*, Action*) { h.step(60); }},
        {"cancelled", [](Node* n, Action* a) { n->cancelAction(a); }},
        {"all cancelled", [](Node* n, Action*) { n->cancelActions(); }},
        {"tag cancelled", [](Node* n, Action*) { n->cancelTagged(5); }},
        {"clean-up", [](Node* n, Action*) { n->removeFromParent(); }},
        {"parent's clean-up", [](Node* n, Action*) { n->parent()->removeFromParent(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        auto& log = events;
        log.clear();
        // Strong references, since some of the ways take these nodes out of the tree and both are
        // still used afterwards.
        Strong<Node> holder = add(Node::create());
        Strong<Node> n = Node::create();
        holder->addChild(n);
        // The probe sits inside a chain: cancelling the chain stops its running child.
        Action* a =
            n->begin(Chain::of(Wait::of(0.05), makeStrong<Probe>(0.2, &log), Wait::of(0.1)), 5);
        Node* untouched = add(Node::create());
        // A bystander with another tag on another node: none of the ways may stop it.
        untouched->begin(Move::by(10, {1, 0}), 6);
        // After 6 frames (0.1 s) the probe, which runs from 0.05 s to 0.25 s, is in its middle, so
        // each way meets it started but not stopped.
        h.step(6);
        way.end(n, a);
        // Time enough for a wrong second stop, or a late update of the cancelled chain, to show in
        // the log.
        h.step(60);
        EXPECT_EQ(log, (std::vector<std::string>{"probe start", "probe stop"}));
        EXPECT_EQ(n->runningActionCount(), 0u);
        EXPECT_EQ(untouched->runningActionCount(), 1u);
        untouched->removeFromParent();
        // The parent's clean-up has already taken the holder off the screen; in the other cases it
        // is removed here, so the next round starts without it.
        if (holder->parent()) holder->removeFromParent();
    }
    // A child the chain never reached never starts, so it never stops.
    auto& log = events;
    log.clear();
    Action* a = node->begin(Chain::of(Wait::of(1), makeStrong<Probe>(0.2, &log)));
    h.step();
    node->cancelAction(a);
    EXPECT_TRUE(log.empty());
}

TEST_F(Actions, ACallbackMayRemoveItsNodeOrCancelItsOwnChain) {
    auto& log = events;
    log.clear();
    // Cancelling from inside the callback does not cut it short: the line after still logs, but
    // the chain never reaches its next part.
    node->begin(Chain::of(Call::of([&] {
                              node->cancelActions();
                              log.push_back("after cancel");
                          }),
                          Call::of([&] { log.push_back("never"); })));
    // Held by a strong reference because `Detach` takes the node off the screen while the test
    // still has to look at it.
    Strong<Node> leaving = add(Node::create());
    leaving->begin(Move::by(1, {100, 0}));
    // The fade ends after 3 frames and the node detaches itself; that also ends this chain, so "x"
    // is never logged, and the one-second move still running beside it.
    leaving->begin(Chain::of(Fade::out(0.05), Detach::of(), Call::of([&] { log.push_back("x"); })));
    h.step(10);
    EXPECT_EQ(log, (std::vector<std::string>{"after cancel"}));
    EXPECT_EQ(leaving->parent(), nullptr);
    EXPECT_EQ(leaving->runningActionCount(), 0u);  // removed with clean-up
    EXPECT_EQ(screen->childCount(), 1u);
}

TEST_F(Actions, EqualChainsStartedInOneFrameEndInOneFrameInStartOrder) {
    int face = 0;
    node->begin(Chain::of(Wait::of(0.1), Call::of([&] { face = 1; })));
    node->begin(Chain::of(Wait::of(0.1), Call::of([&] { face = 2; })));
    h.step(6);
    // Both callbacks run in frame 6, and the chain begun second runs second, so its value is the
    // one that stays.
    EXPECT_EQ(face, 2);
}

TEST_F(Actions, EaseOutExpo) {
    EXPECT_EQ(EaseOutExpo::ease(0), 0);
    // The curve is 1 - 2^(-10t): at one half, 1 - 1/32 = 0.96875. At 1 it would give only 0.99902,
    // so the exact 1 checked next matters: without it the move would stop short of its target.
    EXPECT_DOUBLE_EQ(EaseOutExpo::ease(0.5), 0.96875);
    EXPECT_EQ(EaseOutExpo::ease(1), 1);
    node->setPosition(0, 0);
    node->begin(EaseOutExpo::of(Move::to(0.5, {100, 0})));
    h.step(15);
    EXPECT_NEAR(node->position().x, 96.875, 1e-3);
    h.step(15);
    EXPECT_EQ(node->position().x, 100);
    EXPECT_EQ(node->runningActionCount(), 0u);
}

TEST_F(Actions, FlipbookShowsEachFrameForItsDelayAndKeepsTheLast) {
    auto image = makeStrong<Image>(30, 10);
    std::vector<Strong<SpriteFrame>> frames;
    // The frames get heights 5, 6 and 7, so the size check at the end can tell which one is in
    // place.
    for (int i = 0; i < 3; ++i)
        frames.push_back(makeStrong<SpriteFrame>(image, Rect{float(i * 10), 0, 10, 5 + float(i)},
                                                 "wing" + std::to_string(i)));
    Sprite* bird = Sprite::create(frames[0]);
    screen->addChild(bird);
    bird->begin(Flipbook::of(frames, 0.1));
    std::vector<std::string> shown;
    for (int f = 1; f <= 24; ++f) {
        h.step();
        // Samples the last two frames of each 0.1 s delay. The picture changes in frames 6 and 12,
        // so 5 shows wing0, 6 and 11 show wing1, and from 12 on it is wing2, also after the
        // flipbook ends in frame 18.
        if (f % 6 == 5 || f % 6 == 0) shown.push_back(std::string(*bird->shownFrameName()));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"wing0", "wing1", "wing1", "wing2", "wing2", "wing2",
                                               "wing2", "wing2"}));
    EXPECT_EQ(bird->contentSize(), Size(10, 7));
}

TEST_F(Actions, ActionsWaitOnANodeOutsideARunningTree) {
    auto& log = events;
    log.clear();
    Node* loose = Node::create();
    // Without a parent nothing else holds the node, so the test keeps a reference until the screen
    // has taken it over.
    loose->retain();
    auto probe = makeStrong<Probe>(0.5, &log);
    loose->begin(probe);
    loose->begin(Move::to(0.5, {50, 0}));
    // The start hook runs at `begin` even outside the tree; only the advancing waits.
    EXPECT_EQ(log, (std::vector<std::string>{"probe start"}));
    h.step(10);
    EXPECT_EQ(probe->updates, 0);
    screen->addChild(loose);
    loose->release();
    // Exactly the 30 frames of a 0.5 s action: the 10 frames spent outside the tree did not count.
    h.step(30);
    EXPECT_EQ(loose->position(), Vec2(50, 0));
    EXPECT_EQ(log.back(), "probe stop");
}

TEST_F(Actions, BadInputIsLoggedAndHarmless) {
    // Clears earlier lines so that the counts below cover this test alone.
    resetLog();
    EXPECT_EQ(node->begin(nullptr), nullptr);
    auto wait = Wait::of(-1);  // taken as 0
    EXPECT_EQ(wait->duration(), 0);
    auto move = Move::by(1, {1, 0});
    node->begin(move);
    // An action serves one node at a time: a second `begin` is refused with null, and the first
    // node keeps it.
    EXPECT_EQ(add(Node::create())->begin(move), nullptr);  // running already
    EXPECT_EQ(countLogLines("null action", "engine"), 1u);
    EXPECT_EQ(countLogLines("taken as 0", "engine"), 1u);
    EXPECT_EQ(countLogLines("running already", "engine"), 1u);

    // An action on a node removed in the same frame: stopped with the node, never advanced.
    auto& log = events;
    log.clear();
    Node* n = add(Node::create());
    auto probe = makeStrong<Probe>(0.5, &log);
    n->begin(probe);
    n->removeFromParent();
    h.step(5);
    EXPECT_EQ(probe->updates, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"probe start", "probe stop"}));

    // Zero durations end at the first update.
    node->cancelActions();
    node->setOpacity(255);
    // None of the three uses any time, so the whole chain passes in one frame, and the fade and
    // the move still set their targets.
    node->begin(Chain::of(Wait::of(0), Fade::to(0, 10), Move::to(0, {7, 7})));
    h.step();
    EXPECT_EQ(node->opacity(), 10);
    EXPECT_EQ(node->position(), Vec2(7, 7));
}

}  // namespace
