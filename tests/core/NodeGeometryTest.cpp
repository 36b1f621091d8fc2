// Placement: boxes in parent and world space, conversions, and what each kind's anchor does.
#include <gtest/gtest.h>

#include "engine/app/Harness.h"
#include "engine/core/Layer.h"
#include "engine/core/Sprite.h"

namespace {

using namespace engine;

// Compares with a tolerance because turned and scaled boxes come out of float arithmetic. Each
// failed edge prints the whole box, which shows whether it moved or changed size.
void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.minX(), want.minX(), 1e-3) << got;
    EXPECT_NEAR(got.minY(), want.minY(), 1e-3) << got;
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3) << got;
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3) << got;
}

void expectPoint(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << got;
    EXPECT_NEAR(got.y, want.y, 1e-3) << got;
}

// One placement and the box it must give in the parent's space. For a plain node the position says
// where the anchor point goes; for a layer it says where the unscaled bottom-left corner goes, and
// the anchor is only the pivot for scaling and turning.
struct BoxCase {
    const char* what;
    bool layer;  // placed by its corner
    Vec2 position;
    Vec2 anchor;
    Size size;
    float sx, sy, rotation;
    Rect box;
};

TEST(NodeGeometry, BoundingBoxInTheParentSpace) {
    Harness h;
    // The diagonal of a 100 by 100 square, about 141.4: the width and height of its box after an
    // eighth turn.
    const float d = 100 * std::sqrt(2.f);
    const BoxCase cases[] = {
        {"anchor at the corner", false, {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, {10, 20, 100, 50}},
        {"anchor at the centre", false, {10, 20}, {.5, .5}, {100, 50}, 1, 1, 0, {-40, -5, 100, 50}},
        {"scaled about the anchor",
         false,
         {10, 20},
         {1, 1},
         {100, 50},
         2,
         2,
         0,
         {-190, -80, 200, 100}},
        {"per-axis scale", false, {0, 0}, {0, 0}, {100, 50}, 2, .5f, 0, {0, 0, 200, 25}},
        {"negative scale mirrors", false, {0, 0}, {0, 0}, {100, 50}, -1, 1, 0, {-100, 0, 100, 50}},
        {"quarter turn", false, {0, 0}, {.5, .5}, {100, 50}, 1, 1, 90, {-25, -50, 50, 100}},
        {"eighth turn: box of the rotated square",
         false,
         {0, 0},
         {.5, .5},
         {100, 100},
         1,
         1,
         45,
         {-d / 2, -d / 2, d, d}},
        {"turn about the corner goes clockwise",
         false,
         {0, 0},
         {0, 0},
         {100, 50},
         1,
         1,
         90,
         {0, -100, 50, 100}},
        {"layer ignores its anchor for placement",
         true,
         {10, 20},
         {.5, .5},
         {100, 50},
         1,
         1,
         0,
         {10, 20, 100, 50}},
        {"layer scales about its centre",
         true,
         {10, 20},
         {.5, .5},
         {100, 50},
         2,
         2,
         0,
         {-40, -5, 200, 100}},
        {"layer with anchor at the corner",
         true,
         {10, 20},
         {0, 0},
         {100, 50},
         .5f,
         .5f,
         0,
         {10, 20, 50, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same numbers give different boxes for the two kinds. With position (10, 20), a
        // centred anchor and size 100 by 50, a node's box starts at (−40, −5) and a layer's at
        // (10, 20). At scale 2 the layer's pivot stays at (60, 45), so its box starts at (60 −
        // 100, 45 − 50) = (−40, −5).
        Node* n = c.layer ? static_cast<Node*>(Layer::create()) : Node::create();
        n->setPosition(c.position);
        n->setAnchor(c.anchor);
        n->setContentSize(c.size);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        expectRect(n->boundingBox(), c.box);
    }
}

TEST(NodeGeometry, DefaultAnchorsAndSizesPerKind) {
    Harness h({1080, 2340});
    // Has to come before the layers are created, as they take their size from it. The width of
    // 1000 fills 1080 pixels, a factor of 1.08, and 2340/1.08 = 2166.7 gives the expected height
    // of 2167 rather than the 2000 asked for.
    h.screens().setDesignResolution(1000, 2000);
    auto image = makeStrong<Image>(64, 32);
    auto frame = makeStrong<SpriteFrame>(image, Rect{0, 0, 40, 30}, "f");
    EXPECT_EQ(Node::create()->anchor(), Vec2(0, 0));
    EXPECT_EQ(Node::create()->contentSize(), Size(0, 0));
    EXPECT_EQ(Sprite::create(frame)->anchor(), Vec2(.5f, .5f));
    EXPECT_EQ(Sprite::create(frame)->contentSize(), Size(40, 30));
    EXPECT_EQ(Layer::create()->anchor(), Vec2(.5f, .5f));
    EXPECT_EQ(Layer::create()->contentSize(), Size(1000, 2167));
    EXPECT_EQ(Screen::create()->contentSize(), Size(1000, 2167));
}

TEST(NodeGeometry, WorldBoxesAndConversionsGoThroughEveryAncestor) {
    Harness h;
    Screen* screen = h.runBareScreen();
    // A parent whose anchor is its centre: children are still measured from its content
    // bottom-left.
    Node* parent = Node::create();
    parent->setContentSize({200, 200});
    parent->setAnchor({.5f, .5f});
    parent->setPosition(300, 400);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({20, 10});
    child->setAnchor({.5f, .5f});
    child->setPosition(10, 10);
    child->setScale(1.5f);
    screen->addChild(parent);
    parent->addChild(child);

    // Parent content bottom-left in world: (300, 400) − 2·(100, 100) = (100, 200).
    expectRect(child->boundingBox(), {-5, 2.5f, 30, 15});
    expectRect(child->worldBox(), {100 + 2 * -5.f, 200 + 2 * 2.5f, 60, 30});
    // The child's position lies in the parent's content space, so it is doubled and then shifted:
    // 100 + 2·10 = 120 and 200 + 2·10 = 220. The next check runs the same path backwards.
    expectPoint(child->worldPosition(), {120, 220});
    expectPoint(parent->convertToNodeSpace({120, 220}), {10, 10});

    // A turned parent: clockwise, so a point to its right ends up below it.
    parent->setScale(1);
    // With the anchor and position at the origin and scale 1, only the turn can move a point.
    parent->setAnchor({0, 0});
    parent->setPosition(0, 0);
    parent->setRotation(90);
    expectPoint(parent->convertToWorldSpace({10, 0}), {0, -10});
    expectPoint(parent->convertToNodeSpace({0, -10}), {10, 0});

    // Round trip at an odd angle and scale.
    parent->setRotation(33);
    parent->setScale(1.7f, 0.4f);
    Vec2 p{12.5f, -7};
    // Unequal scales and a turn do not commute, so this holds only if the inverse undoes the
    // child's and the parent's steps in exactly the reverse order.
    expectPoint(child->convertToNodeSpace(child->convertToWorldSpace(p)), p);
}

TEST(NodeGeometry, BoxesIgnoreVisibilityAndOpacity) {
    Harness h;
    Node* n = Node::create();
    n->setContentSize({10, 10});
    n->setOpacity(0);
    n->setVisible(false);
    expectRect(n->boundingBox(), {0, 0, 10, 10});
    EXPECT_TRUE(n->boundingBox().contains({10, 10}));  // edges count as inside
}

}  // namespace
