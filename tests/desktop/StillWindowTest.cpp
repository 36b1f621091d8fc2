// When the window may sleep instead of running frames: only while nothing in the running
// tree is due to move and no input is held or on its way.
#include "engine/desktop/StillWindow.h"

#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/Actions.h"
#include "engine/core/Scheduler.h"
#include "engine/host/HostBridge.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

class StillWindow : public ::testing::Test {
  protected:
    bool still() { return nothingWillMove(h.screens()); }

    Harness h;
    Screen* screen = h.runBareScreen();
};

TEST_F(StillWindow, ActionsTimersAndUpdatesOfTheRunningTreeKeepFramesGoing) {
    h.step();
    EXPECT_TRUE(still());

    Node* node = Node::create();
    screen->addChild(node);
    node->begin(Wait::of(0.05));
    EXPECT_FALSE(still()) << "an action, even one that has not begun";
    h.advance(0.1);
    EXPECT_TRUE(still()) << "the action is over";

    Scheduler::instance().after(
        node, "later", [](float) {}, 2.0);
    EXPECT_FALSE(still()) << "a timer, however far off";
    Scheduler::instance().cancelAll(node);
    EXPECT_TRUE(still());

    node->setFrameUpdates(true);
    EXPECT_FALSE(still()) << "a per-frame update";
    node->setFrameUpdates(false);

    // Off the running tree, nothing of a node advances: it keeps no frame going.
    Node* away = Node::create();
    away->retain();
    away->begin(Wait::of(1));
    away->setFrameUpdates(true);
    EXPECT_TRUE(still());
    away->setFrameUpdates(false);
    away->release();
}

TEST_F(StillWindow, AScrollViewKeepsFramesGoingOnlyWhileItMoves) {
    Node* content = Node::create();
    content->setContentSize({1000, 3000});
    ScrollView* view = ScrollView::create({1000, 1000}, content);
    screen->addChild(view);
    h.step();
    EXPECT_TRUE(still()) << "a scroll view at rest";

    view->setContentOffset({0, -500}, 0.25);
    EXPECT_FALSE(still());
    h.advance(0.3);
    EXPECT_TRUE(still());

    // A held finger keeps frames going even when it does not move; a flick then coasts.
    h.touches().down(0, {500, 500});
    h.step();
    EXPECT_FALSE(still());
    for (int i = 1; i <= 6; ++i) {
        h.touches().move(0, {500, 500 + 40.0f * float(i)});
        h.step();
    }
    h.touches().up(0, {500, 740});
    h.step();
    EXPECT_FALSE(still()) << "coasting";
    h.advance(3);
    EXPECT_TRUE(still());
}

TEST_F(StillWindow, ScreenChangesAndAdReportsOnTheirWayKeepFramesGoing) {
    h.step();
    HostBridge::instance().reportRewarded(1.0);
    EXPECT_FALSE(still());
    h.advance(1.1);
    EXPECT_TRUE(still());

    h.screens().replace(Screen::create(), Transition::fade(0.5));
    EXPECT_FALSE(still()) << "asked for";
    h.step();
    EXPECT_FALSE(still()) << "fading";
    h.advance(0.6);
    EXPECT_TRUE(still());
}

}  // namespace
}  // namespace engine
