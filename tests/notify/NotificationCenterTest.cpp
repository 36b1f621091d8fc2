/*
 * Checks how observers are added, replaced, removed and called by the notification center. Most
 * handlers append a label to one shared list, so comparing that list after a post shows both who
 * ran and in what order. Other tests change the center from inside a running handler, or drop the
 * last outside reference to a target, to pin down what a post does when its observers change under
 * it.
 */
#include "engine/notify/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Counted;
using engine::NotificationCenter;
using engine::Strong;

struct Target : Counted {
    // The flag is optional and belongs to the test, so it must outlive the target, whose
    // destructor writes to it.
    explicit Target(bool* destroyed = nullptr) : destroyed(destroyed) {}
    ~Target() override {
        if (destroyed) *destroyed = true;
    }
    bool* destroyed;
};

// The center is declared before the targets and so is destroyed after them.
class NotificationCenterTest : public testing::Test {
  protected:
    NotificationCenter center;
    std::vector<std::string> calls;
    Strong<Target> a = engine::makeStrong<Target>();
    Strong<Target> b = engine::makeStrong<Target>();
    Strong<Target> c = engine::makeStrong<Target>();

    // The label is captured by value because the handler runs long after the argument is gone.
    NotificationCenter::Handler note(std::string what) {
        return [this, what](Counted*) { calls.push_back(what); };
    }
};

TEST_F(NotificationCenterTest, PostRunsObserversOfThatNameInTheOrderAdded) {
    center.addObserver(b, "tap", note("b"));
    center.addObserver(a, "tap", note("a"));
    center.addObserver(c, "longPress", note("c"));
    Counted* received = nullptr;
    center.addObserver(c, "tap", [&](Counted* object) { received = object; });
    Strong<Target> cell = engine::makeStrong<Target>();
    center.post("tap", cell);
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(received, cell.get());
    center.post("nobody listens");
    EXPECT_EQ(calls.size(), 2u);
}

// The second handler for a takes over the first one's place, so a2 still runs ahead of b and the
// count stays at 2.
TEST_F(NotificationCenterTest, AddingTheSameTargetAndNameReplacesTheHandlerInPlace) {
    center.addObserver(a, "tap", note("a1"));
    center.addObserver(b, "tap", note("b"));
    center.addObserver(a, "tap", note("a2"));
    center.post("tap");
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b"}));
    EXPECT_EQ(center.observerCount(), 2u);
}

TEST_F(NotificationCenterTest, ChangesDuringAPostFollowTheRules) {
    // a adds c and removes b while the post runs: c waits for the next post, b is skipped.
    center.addObserver(a, "tap", [&](Counted*) {
        calls.push_back("a");
        center.addObserver(c, "tap", note("c"));
        center.removeObserver(b, "tap");
    });
    center.addObserver(b, "tap", note("b"));
    center.post("tap");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    calls.clear();
    // a's handler adds c again here, which replaces c's entry instead of making a second one, so c
    // is heard once.
    center.post("tap");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

TEST_F(NotificationCenterTest, AnObserverMayRemoveItselfAndPostAgain) {
    int depth = 0;
    center.addObserver(a, "tap", [&](Counted*) {
        calls.push_back("a" + std::to_string(depth));
        // Only the call at depth 0 posts again, which ends the recursion. The inner post records
        // a1, removes a and reaches b; the outer one then goes on to b, giving a0, a1, b, b.
        if (depth++ == 0) center.post("tap");  // nested post reaches everyone once more
        center.removeAllObservers(a);
    });
    center.addObserver(b, "tap", note("b"));
    center.post("tap");
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "b", "b"}));
    EXPECT_EQ(center.observerCount(), 1u);
}

TEST_F(NotificationCenterTest, RemovingByNameAndByTarget) {
    center.addObserver(a, "tap", note("a-tap"));
    center.addObserver(a, "longPress", note("a-long"));
    center.addObserver(b, "tap", note("b-tap"));
    center.removeObserver(a, "tap");
    center.post("tap");
    center.post("longPress");
    EXPECT_EQ(calls, (std::vector<std::string>{"b-tap", "a-long"}));
    center.removeAllObservers(a);
    // A null target matches nothing, so b's observer is the one left.
    center.removeObserver(nullptr, "tap");
    EXPECT_EQ(center.observerCount(), 1u);
}

TEST_F(NotificationCenterTest, DestroyedTargetsLoseTheirObservers) {
    bool destroyed = false;
    // The test holds the only counted reference, so the release below destroys the target even
    // though it is still registered.
    auto* gone = new Target(&destroyed);
    center.addObserver(gone, "tap", note("gone"));
    center.addObserver(a, "tap", note("a"));
    gone->release();
    ASSERT_TRUE(destroyed);
    EXPECT_EQ(center.observerCount(), 1u);
    // A new object at the same address is not the old target.
    Strong<Target> reborn = engine::makeStrong<Target>();
    center.removeAllObservers(reborn);
    center.post("tap");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(NotificationCenterTest, TargetStaysAliveWhileItsHandlerRuns) {
    bool destroyed = false;
    auto* screen = new Target(&destroyed);
    center.addObserver(screen, "tap", [&](Counted*) {
        screen->release();  // the handler drops the last outside reference, as a screen change does
        calls.push_back(destroyed ? "destroyed inside" : "alive inside");
    });
    // Seeing the flag set here shows that the post lets go of the first target once its handler
    // returns, not at the end of the whole post.
    center.addObserver(a, "tap", [&](Counted*) { calls.push_back(destroyed ? "gone" : "still"); });
    center.post("tap");
    EXPECT_EQ(calls, (std::vector<std::string>{"alive inside", "gone"}));
    EXPECT_TRUE(destroyed);
}

TEST_F(NotificationCenterTest, ObserverWithoutATargetIsIgnored) {
    center.addObserver(nullptr, "tap", note("none"));
    center.post("tap");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(center.observerCount(), 0u);
}

}  // namespace
