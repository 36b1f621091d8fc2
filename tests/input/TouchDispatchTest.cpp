// Touch dispatch: offer order, claims, one touch per listener, cancel, listeners that come
// and go during a touch, transitions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/Layer.h"
#include "engine/core/Screen.h"
#include "engine/input/TouchDispatcher.h"

namespace {

using namespace engine;

// A plain listener that writes what it hears into a shared journal.
struct Probe {
    std::string name;
    // Not owned: the vector must outlive the listeners that write to it.
    std::vector<std::string>* journal;
    // The answer given when a touch begins. With false the listener is offered the touch but does
    // not follow it.
    bool takes = true;

    // The handlers capture this probe's address, so the probe must neither move nor die while the
    // listener can still be called. No cancel handler is set, so a cancelled touch appears in the
    // journal as "ended".
    TouchListener* make() {
        TouchListener* l = TouchListener::create();
        l->onBegan = [this](const Touch& t) {
            journal->push_back(name + ":began" + std::to_string(t.id));
            return takes;
        };
        l->onMoved = [this](const Touch& t) {
            journal->push_back(name + ":moved" + std::to_string(t.id));
        };
        l->onEnded = [this](const Touch& t) {
            journal->push_back(name + ":ended" + std::to_string(t.id));
        };
        return l;
    }
};

// Fixture that attaches named probes to nodes and compares the shared journal with the exact calls
// expected, so both a missing call and one out of order fail a test.
class TouchDispatch : public ::testing::Test {
  protected:
    TouchDispatcher& touches() { return TouchDispatcher::instance(); }
    Node* child(int z = 0) {
        Node* n = Node::create();
        screen->addChild(n, z);
        return n;
    }
    TouchListener* listen(Node* node, const char* name, bool takes = true) {
        // Each probe has its own heap allocation because its listener points to it; stored by
        // value, the probes would move when the vector grows.
        probes.push_back(std::make_unique<Probe>(Probe{name, &journal, takes}));
        return touches().add(node, probes.back()->make());
    }

    // Comes first because the screen's initialiser below uses it.
    Harness h;
    Screen* screen = h.runBareScreen();
    std::vector<std::string> journal;
    std::vector<std::unique_ptr<Probe>> probes;
};

// Offers run backwards through the drawing order. Drawn from back to front, the nodes are screen,
// back, under, middle, front. Returning true claims a touch without hiding it from the others, so
// all five hear both its beginning and its end.
TEST_F(TouchDispatch, FrontMostListenerIsOfferedFirstAndNoneSwallows) {
    Node* back = child(0);
    Node* front = child(5);
    Node* middle = child(2);
    Node* underParent = Node::create();
    middle->addChild(underParent, -1);  // drawn before `middle`
    // The order of registration matches neither the expected order nor its reverse, so it cannot
    // produce the result by chance.
    listen(back, "back");
    listen(underParent, "under");
    listen(middle, "middle");
    listen(front, "front");
    listen(screen, "screen");
    h.touches().tap({10, 10});
    EXPECT_EQ(journal, (std::vector<std::string>{"front:began0", "middle:began0", "under:began0",
                                                 "back:began0", "screen:began0", "front:ended0",
                                                 "middle:ended0", "under:ended0", "back:ended0",
                                                 "screen:ended0"}));
}

// The first listener declines and hears nothing more of the touch. The second takes and swallows
// it, so the third is not even offered it.
TEST_F(TouchDispatch, OnlyTakenTouchesAreFollowedAndSwallowingEndsTheOffer) {
    Node* a = child(2);
    Node* b = child(1);
    Node* c = child(0);
    listen(a, "a", false);
    TouchListener* lb = listen(b, "b");
    lb->setSwallows(true);
    listen(c, "c");
    h.touches().down(0, {1, 1});
    h.touches().move(0, {2, 2});
    h.touches().up(0, {2, 2});
    h.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:began0", "b:began0", "b:moved0", "b:ended0"}));
}

// While finger 1 is held, finger 2 goes unheard from beginning to end, not merely at its start.
// Once finger 1 lifts, the listener can take a new touch.
TEST_F(TouchDispatch, SingleTouchListenerFollowsOneFingerAtATime) {
    listen(child(), "cell");
    h.touches().down(1, {5, 5});
    h.step();
    h.touches().down(2, {50, 50});  // second finger while the first is held
    h.touches().move(2, {60, 60});
    h.touches().up(2, {60, 60});
    h.touches().move(1, {6, 6});
    h.touches().up(1, {6, 6});
    h.step();
    h.touches().tap({7, 7}, 3);  // free again
    EXPECT_EQ(journal, (std::vector<std::string>{"cell:began1", "cell:moved1", "cell:ended1",
                                                 "cell:began3", "cell:ended3"}));
}

TEST_F(TouchDispatch, LocationsAndPreviousLocation) {
    Node* n = child();
    std::vector<Touch> seen;
    TouchListener* l = TouchListener::create();
    // The comma operator stores the touch and then returns true to claim it.
    l->onBegan = [&](const Touch& t) { return seen.push_back(t), true; };
    l->onMoved = [&](const Touch& t) { seen.push_back(t); };
    l->onEnded = [&](const Touch& t) { seen.push_back(t); };
    touches().add(n, l);
    // Two moves between the end points give four calls: began at (10, 20), moved to (20, 40),
    // moved to (30, 60), ended at (30, 60).
    h.touches().drag({10, 20}, {30, 60}, 2);
    ASSERT_EQ(seen.size(), 4u);
    // A touch that has just begun has no earlier place, so its previous location is its own.
    EXPECT_EQ(seen[0].previousLocation, (Vec2{10, 20}));
    EXPECT_EQ(seen[1].location, (Vec2{20, 40}));
    EXPECT_EQ(seen[1].previousLocation, (Vec2{10, 20}));
    // (30, 60) less (20, 40): the delta covers the last move, not the way from the start.
    EXPECT_EQ(seen[2].delta(), (Vec2{10, 20}));
    EXPECT_EQ(seen[3].location, (Vec2{30, 60}));
    EXPECT_EQ(seen[3].startLocation, (Vec2{10, 20}));
}

TEST_F(TouchDispatch, CancelGoesToTheCancelHandlerElseToTheEndHandler) {
    TouchListener* withHandler = listen(child(1), "with");
    withHandler->onCancelled = [&](const Touch& t) {
        journal.push_back("with:cancelled" + std::to_string(t.id));
    };
    // This probe has no cancel handler, so its end handler is called instead. A listener that must
    // tell the two apart has to set both.
    listen(child(0), "without");
    h.touches().down(4, {0, 0});
    h.step();
    h.touches().cancel(4);
    h.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"with:began4", "without:began4", "with:cancelled4",
                                                 "without:ended4"}));
    EXPECT_EQ(touches().activeTouchCount(), 0u);
}

TEST_F(TouchDispatch, CancelAllEndsEveryTouchInProgress) {
    listen(child(), "a");
    listen(child(), "b");
    h.touches().down({{1, {0, 0}}, {2, {5, 5}}});
    h.step();
    // Takes effect within the call: the journal is checked with no step in between. Of two nodes
    // with equal z, the one added later is in front, hence b before a.
    touches().cancelAll();
    // Both take the first finger; the second finds them busy.
    EXPECT_EQ(journal, (std::vector<std::string>{"b:began1", "a:began1", "b:ended1", "a:ended1"}));
    EXPECT_EQ(touches().activeTouchCount(), 0u);
}

TEST_F(TouchDispatch, ListenerAddedDuringATouchGetsOnlyLaterTouches) {
    Node* n = child();
    TouchListener* first = listen(n, "first");
    // Replaces the probe's own handler, so these entries carry no touch number; the move and end
    // handlers stay as they were.
    first->onBegan = [&](const Touch&) {
        journal.push_back("first:began");
        // The size check adds the late listener during the first touch only; by the second touch
        // there are two probes. At z 9 it is in front, so it leads the next touch although it got
        // nothing of the one in progress.
        if (probes.size() == 1) listen(child(9), "late");
        return true;
    };
    h.touches().down(0, {0, 0});
    h.touches().move(0, {1, 0});
    h.touches().up(0, {1, 0});
    h.step();
    h.touches().tap({0, 0}, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:began", "first:moved0", "first:ended0",
                                                 "late:began1", "first:began", "late:ended1",
                                                 "first:ended1"}));
}

// The listener that leaves gets neither an end nor a cancel, while the other one follows the same
// touch to its end. Code that must tidy up when its node is removed cannot rely on the touch
// handlers for it.
TEST_F(TouchDispatch, NodeLeavingTheTreeDropsItsTouchSilently) {
    Node* keep = child(0);
    Node* leaves = child(1);
    listen(keep, "keep");
    TouchListener* l = listen(leaves, "leaves");
    h.touches().down(0, {0, 0});
    h.step();
    // Removal drops the parent's reference, and the node is needed again below.
    Strong<Node> hold(leaves);
    leaves->removeFromParent(false);  // kept alive, its listener pauses
    h.touches().move(0, {1, 1});
    h.touches().up(0, {1, 1});
    h.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"leaves:began0", "keep:began0", "keep:moved0",
                                                 "keep:ended0"}));
    EXPECT_EQ(l->heldTouch(), -1);
    // Back in the tree, the paused listener takes part again.
    screen->addChild(leaves, 1);
    journal.clear();
    h.touches().tap({0, 0});
    EXPECT_EQ(journal.front(), "leaves:began0");
}

TEST_F(TouchDispatch, CleanUpUnbindsTheListenersOfTheRemovedSubtree) {
    Node* parent = child();
    Node* inner = Node::create();
    parent->addChild(inner);
    TouchListener* l = listen(inner, "inner");
    EXPECT_EQ(touches().listenerCount(), 1u);
    // Removes the parent, not the node that the listener belongs to: clean-up has to work down
    // through the subtree.
    parent->removeFromParent();
    EXPECT_EQ(touches().listenerCount(), 0u);
    EXPECT_EQ(l->node(), nullptr);
}

TEST_F(TouchDispatch, HandlerMayRemoveItsOwnNode) {
    Node* n = child();
    TouchListener* l = listen(n, "self");
    l->onEnded = [&](const Touch&) {
        journal.push_back("self:ended");
        // The dispatcher is still inside this listener's handler here. The node must also survive
        // the call, as its parent is read straight afterwards.
        n->removeFromParent();
        journal.push_back(n->parent() ? "still" : "gone");
    };
    h.touches().tap({0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"self:began0", "self:ended", "gone"}));
}

TEST_F(TouchDispatch, DisabledListenerIsOfferedNothingAndLosesWhatItHeld) {
    TouchListener* l = listen(child(), "cell");
    l->setEnabled(false);
    h.touches().tap({0, 0});
    EXPECT_TRUE(journal.empty());
    l->setEnabled(true);
    h.touches().down(0, {0, 0});
    h.step();
    // Disabling in the middle of a touch drops it without an end call, so the lift below leaves no
    // entry.
    l->setEnabled(false);
    h.touches().up(0, {0, 0});
    h.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"cell:began0"}));
}

// Unlike a button menu, a plain listener on a hidden node still takes touches. One that should
// respect visibility must check it in its own handler.
TEST_F(TouchDispatch, PlainListenersIgnoreVisibility) {
    Node* hidden = child();
    hidden->setVisible(false);
    listen(hidden, "hidden");
    h.touches().tap({0, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden:began0", "hidden:ended0"}));
}

TEST_F(TouchDispatch, MultiTouchListenerHearsTheNewFingersOfOneEventTogether) {
    Node* layer = child();
    std::vector<std::string> calls;
    MultiTouchListener* m = MultiTouchListener::create();
    // Builds a handler that logs one line per call with the touch numbers in it, so the grouping
    // shows. The text pointer is captured by value because the parameter is gone once this
    // function returns.
    auto record = [&](const char* what) {
        return [&calls, what](const std::vector<Touch>& ts) {
            std::string s = what;
            for (const Touch& t : ts) s += " " + std::to_string(t.id);
            calls.push_back(s);
        };
    };
    m->onBegan = record("began");
    m->onMoved = record("moved");
    m->onEnded = record("ended");
    touches().add(layer, m);
    listen(child(), "single");  // plain listeners come first and do not swallow
    h.touches().down({{1, {0, 0}}, {2, {9, 9}}});
    h.touches().move(2, {8, 8});
    h.touches().up({{1, {0, 0}}, {2, {8, 8}}});
    h.step();
    // Two fingers going down in one event make one call with both; the move names finger 2 alone,
    // as finger 1 stayed put.
    EXPECT_EQ(calls, (std::vector<std::string>{"began 1 2", "moved 2", "ended 1 2"}));
    EXPECT_EQ(journal.front(), "single:began1");
}

TEST_F(TouchDispatch, NothingIsDispatchedDuringATransitionAndHeldTouchesAreDropped) {
    listen(child(), "old");
    h.touches().down(0, {0, 0});
    h.step();
    Screen* next = Screen::create();
    std::vector<std::string> nextJournal;
    Node* cell = Node::create();
    next->addChild(cell);
    Probe probe{"new", &nextJournal};
    touches().add(cell, probe.make());
    // At this point finger 0 is still held by the old screen's listener.
    h.screens().replace(next, Transition::fade(0.5));
    h.step();  // the fade starts
    ASSERT_TRUE(h.screens().isTransitionRunning());
    h.touches().move(0, {1, 1});
    h.touches().down(1, {0, 0});  // begins during the fade: ignored to its end
    h.step();
    h.advance(0.5);
    ASSERT_FALSE(h.screens().isTransitionRunning());
    // Both lifts come after the fade and still reach nobody: finger 0 was dropped with the old
    // screen, and finger 1 began while nothing was being dispatched. A fresh touch is needed
    // before the new screen hears anything.
    h.touches().up(0, {1, 1});
    h.touches().up(1, {0, 0});
    h.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"old:began0"}));
    EXPECT_TRUE(nextJournal.empty());
    h.touches().tap({0, 0}, 2);
    EXPECT_EQ(nextJournal, (std::vector<std::string>{"new:began2", "new:ended2"}));
}

// The same rule without a transition: the old listener gets no end call, and the dispatcher does
// not go on counting the touch as active.
TEST_F(TouchDispatch, ScreenReplacedAtOnceDropsTheOldScreensTouch) {
    listen(child(), "old");
    h.touches().down(0, {0, 0});
    h.step();
    h.screens().replace(Screen::create());
    h.step();
    h.touches().up(0, {0, 0});
    h.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"old:began0"}));
    EXPECT_EQ(touches().activeTouchCount(), 0u);
}

}  // namespace
