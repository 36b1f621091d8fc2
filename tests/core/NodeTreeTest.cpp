// The node tree: drawing order, look-ups, refusals, running state and clean-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/base/Log.h"
#include "engine/core/Actions.h"
#include "engine/core/Layer.h"
#include "engine/core/RecordingCanvas.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Screen.h"
#include "engine/core/Sprite.h"

namespace {

using namespace engine;

std::vector<std::string> childNames(const Node* parent) {
    std::vector<std::string> out;
    for (const Node* c : parent->children()) out.push_back(c->name());
    return out;
}

Node* named(const char* name) {
    Node* n = Node::create();
    n->setName(name);
    return n;
}

// Gives each test a running screen with nothing on it. The harness is declared before the screen
// because members are initialised in that order and the screen comes from it.
class NodeTree : public ::testing::Test {
  protected:
    Harness h;
    Screen* screen = h.runBareScreen();
};

TEST_F(NodeTree, ChildrenKeepDrawingOrderByZThenArrival) {
    screen->addChild(named("a"), 0);
    screen->addChild(named("b"), -1);
    screen->addChild(named("c"), 2);
    screen->addChild(named("d"), 0);
    screen->addChild(named("e"), -1);
    EXPECT_EQ(childNames(screen), (std::vector<std::string>{"b", "e", "a", "d", "c"}));

    // Setting z, even to the value it has, puts the child last among its equals.
    screen->childByName("a")->setZOrder(0);
    EXPECT_EQ(childNames(screen), (std::vector<std::string>{"b", "e", "d", "a", "c"}));
    // Moving from 2 to −1 counts as a new arrival at −1, so it lands behind b and e, not in front
    // of them.
    screen->childByName("c")->setZOrder(-1);
    EXPECT_EQ(childNames(screen), (std::vector<std::string>{"b", "e", "c", "d", "a"}));

    // Removing a child keeps the others' order.
    screen->removeChildByName("e");
    EXPECT_EQ(childNames(screen), (std::vector<std::string>{"b", "c", "d", "a"}));
}

TEST_F(NodeTree, NegativeZDrawsBeforeTheParentAndHiddenSubtreesAreSkipped) {
    auto* parent = ColorLayer::create({10, 0, 0}, 255, 10, 10);
    auto* below = ColorLayer::create({20, 0, 0}, 255, 10, 10);
    auto* above = ColorLayer::create({30, 0, 0}, 255, 10, 10);
    auto* hidden = ColorLayer::create({40, 0, 0}, 255, 10, 10);
    auto* underHidden = ColorLayer::create({50, 0, 0}, 255, 10, 10);
    screen->addChild(parent);
    parent->addChild(above, 1);
    parent->addChild(below, -1);
    parent->addChild(hidden, 2);
    hidden->addChild(underHidden);
    hidden->setVisible(false);

    RecordingCanvas canvas;
    h.stepDrawing(canvas);
    std::vector<int> reds;
    // Each layer has its own red value, so the red of a call's first vertex tells which layer drew
    // it and the list gives the drawing order.
    for (const auto& call : canvas.calls()) reds.push_back(call.vertices[0].color.r);
    // The child at −1 comes before its parent and the one at 1 after it. 40 and 50 are both
    // absent: the second layer is visible itself but sits under a hidden one.
    EXPECT_EQ(reds, (std::vector<int>{20, 10, 30}));
}

TEST_F(NodeTree, LookUpAndRemovalByTagAndName) {
    Node* holder = Node::create();
    screen->addChild(holder);
    Node* tagged = Node::create();
    holder->addChild(tagged, 0, 7);
    // The name given to addChild replaces the one the node had, so it is found as "panel"
    // afterwards.
    holder->addChild(named("x"), 0, std::string_view("panel"));
    EXPECT_EQ(holder->childByTag(7), tagged);
    EXPECT_EQ(holder->childByName("panel")->parent(), holder);
    EXPECT_EQ(holder->childByTag(8), nullptr);
    holder->removeChildByTag(7);
    EXPECT_EQ(holder->childByTag(7), nullptr);
    EXPECT_EQ(holder->childCount(), 1u);
    EXPECT_EQ(h.findByName("panel"), holder->childByName("panel"));
}

TEST_F(NodeTree, BadTreeChangesAreRefusedWithALogLine) {
    Node* a = Node::create();
    Node* b = Node::create();
    screen->addChild(a);
    a->addChild(b);

    // Starts the log afresh so that the counts below cover only the refusals in this test.
    resetLog();
    screen->addChild(nullptr);
    screen->addChild(b);  // has a parent
    b->addChild(a);       // would make a cycle
    a->addChild(a);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(a->parent(), screen);
    EXPECT_EQ(countLogLines("null", "engine"), 1u);
    EXPECT_EQ(countLogLines("has a parent", "engine"), 1u);
    // Both a under b and a under itself are reported as this, although a already has a parent. The
    // subtree check therefore wins over the parent check, which leaves only one "has a parent"
    // line.
    EXPECT_EQ(countLogLines("own subtree", "engine"), 2u);

    // Removing twice is harmless.
    b->removeFromParent();
    b->removeFromParent();
    a->removeChild(b);
    // Only the second removeFromParent logs this. The removeChild after it is refused with its own
    // message, as b is no longer in a's children.
    EXPECT_EQ(countLogLines("without a parent", "engine"), 1u);
    EXPECT_EQ(countLogLines("not a child", "engine"), 1u);
}

// Writes its enter and exit calls to a log that the test owns, so that log has to outlive every
// enter and exit of the node.
struct Hooks : Node {
    explicit Hooks(std::vector<std::string>* log) : log(log) {}
    void onEnter() override { log->push_back("enter " + name()); }
    void onExit() override { log->push_back("exit " + name()); }
    std::vector<std::string>* log;
};

TEST_F(NodeTree, EnterAndExitReachTheWholeSubtree) {
    std::vector<std::string> log;
    auto* outer = create<Hooks>(&log);
    auto* inner = create<Hooks>(&log);
    outer->setName("outer");
    inner->setName("inner");
    outer->addChild(inner);
    EXPECT_TRUE(log.empty());  // not in a running tree yet

    screen->addChild(outer);
    EXPECT_TRUE(outer->isRunning() && inner->isRunning());
    // A node starts running after its subtree; it stops before its subtree does.
    EXPECT_EQ(log, (std::vector<std::string>{"enter inner", "enter outer"}));

    log.clear();
    outer->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"exit outer", "exit inner"}));
    EXPECT_FALSE(inner->isRunning());
}

// Counts how often an action is stopped. Its update does nothing, so only its duration or a
// clean-up can end it, and the counter has to outlive it.
struct StopProbe : CustomAction {
    StopProbe(double d, int* stops) : CustomAction(d), stops(stops) {}
    void onUpdate(double) override {}
    void onStop() override { ++*stops; }
    int* stops;
};

// Runs the same steps twice. With clean-up, removal ends the actions and timers for good; without
// it they stand still while off the tree and go on where they were once the parent is back.
TEST_F(NodeTree, RemovalWithCleanUpStopsActionsAndTimersWithoutPausesThem) {
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "with clean-up" : "without clean-up");
        Node* parent = Node::create();
        Node* child = Node::create();
        parent->addChild(child);
        screen->addChild(parent);
        int stops = 0, ticks = 0;
        child->begin(makeStrong<StopProbe>(1.0, &stops));
        child->begin(Move::by(1.0, {60, 0}));
        Scheduler::instance().every(
            child, "tick", [&](float) { ++ticks; }, 0);
        h.step(6);
        EXPECT_EQ(ticks, 6);
        // Holds the parent through the frames it spends off the tree, where no parent owns it. The
        // reference is given up only after the screen has taken it back.
        parent->retain();
        parent->removeFromParent(cleanup);
        h.step(6);
        EXPECT_EQ(stops, cleanup ? 1 : 0);
        EXPECT_EQ(ticks, 6);
        // Six frames of 1/60 s are 0.1 s of a 60-unit move lasting 1 s, so x is 6. The six frames
        // off the tree add nothing.
        EXPECT_FLOAT_EQ(child->position().x, 6);

        screen->addChild(parent);
        parent->release();
        h.step(6);
        EXPECT_EQ(ticks, cleanup ? 6 : 12);
        // Without clean-up the move goes on for six more frames, from 6 to 12, instead of jumping
        // over the time it missed.
        EXPECT_FLOAT_EQ(child->position().x, cleanup ? 6 : 12);
        EXPECT_EQ(child->runningActionCount(), cleanup ? 0u : 2u);
        parent->removeFromParent();
        // Holds in both rounds. With clean-up the stop came at the first removal and is not
        // repeated; without it, this last removal, which cleans up by default, brings the one
        // stop.
        EXPECT_EQ(stops, 1);
    }
}

TEST_F(NodeTree, RemovingAllChildrenStopsEachSubtreeAndKeepsWhatHooksAdd) {
    Node* board = Node::create();
    screen->addChild(board);
    std::vector<std::string> log;
    // Adds a sibling from inside its own exit hook, while parent() still gives the board. This
    // changes the board's children in the middle of removeAllChildren.
    struct Leaver : Hooks {
        using Hooks::Hooks;
        void onExit() override {
            Hooks::onExit();
            // Puts a marker on the board while it is being cleared.
            Node* marker = Node::create();
            marker->setName("marker");
            parent()->addChild(marker);
        }
    };
    int stops = 0;
    for (int i = 0; i < 3; ++i) {
        Node* cell = i == 1 ? create<Leaver>(&log) : Node::create();
        cell->setName("cell" + std::to_string(i));
        Node* piece = Node::create();
        cell->addChild(piece);
        piece->begin(makeStrong<StopProbe>(5.0, &stops));
        board->addChild(cell);
    }
    // Keeps the last cell alive after it has left the board, so its state can be checked below.
    Strong<Node> kept = board->children()[2];
    board->removeAllChildren();
    // Clearing takes away only the children present when it began, so the marker added by the hook
    // stays.
    EXPECT_EQ(childNames(board), (std::vector<std::string>{"marker"}));
    EXPECT_EQ(stops, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"enter cell1", "exit cell1"}));
    EXPECT_EQ(kept->parent(), nullptr);
    // The removed cell keeps its own child: clean-up stops the actions in a subtree but does not
    // take the subtree apart.
    EXPECT_EQ(kept->childCount(), 1u);
    EXPECT_EQ(kept->children()[0]->runningActionCount(), 0u);
}

TEST_F(NodeTree, ANodeMayRemoveItselfAndItsPanelFromItsOwnCallbacks) {
    int destroyed = 0;
    struct Mortal : Node {
        explicit Mortal(int* d) : d(d) {}
        ~Mortal() override { ++*d; }
        int* d;
    };
    auto* panel = create<Mortal>(&destroyed);
    auto* button = create<Mortal>(&destroyed);
    panel->addChild(button);
    screen->addChild(panel);
    bool codeAfterRan = false;
    // The button's own action removes the panel that holds the button. The removal must stop the
    // rest of the chain and the "late" timer without destroying the button while its callback is
    // still running.
    button->begin(Chain::of(Wait::of(0.05), Call::of([&] {
                                panel->removeFromParent();
                                // Still alive for the rest of the call.
                                codeAfterRan = button->parent() == panel && !button->isRunning();
                            }),
                            Call::of([&] { ADD_FAILURE() << "cleaned up with its panel"; })));
    Scheduler::instance().after(
        button, "late", [&](float) { ADD_FAILURE(); }, 0.1);
    // The wait of 0.05 s ends in the third frame, so the first call has run by now.
    h.step(3);
    EXPECT_TRUE(codeAfterRan);
    // Goes past 0.1 s, when the "late" timer would have been due, and gives the panel and the
    // button time to be destroyed. Both counts come from the shared counter.
    h.step(10);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(screen->childCount(), 0u);
}

}  // namespace

namespace {

using namespace engine;

// Kinds whose own set-up runs the base set-up first, as overlays and pieces do.
struct Overlay : ColorLayer {
    bool init() override {
        // Sets up the base through its named set-up and passes a failure on. The count stays at 1
        // only if that set-up does not come back into this override.
        if (!initWithColor({0, 0, 0}, 180)) return false;
        ++setUps;
        return true;
    }
    int setUps = 0;
};
struct Piece : Sprite {
    // Makes its own frame, so a piece needs no arguments. Its content size follows from the 4 by 4
    // frame.
    bool init() override {
        auto image = makeStrong<Image>(4, 4);
        if (!initWithFrame(makeStrong<SpriteFrame>(image, Rect{0, 0, 4, 4}))) return false;
        ++setUps;
        return true;
    }
    int setUps = 0;
};

TEST(NodeSetUp, DerivedSetUpsRunTheBaseSetUpOnce) {
    Harness h;
    Overlay* overlay = create<Overlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->setUps, 1);
    EXPECT_EQ(overlay->opacity(), 180);
    Piece* piece = create<Piece>();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->setUps, 1);
    EXPECT_EQ(piece->contentSize(), Size(4, 4));
}

}  // namespace
