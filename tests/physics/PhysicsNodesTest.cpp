// Bodies on nodes of a running physics screen, stepped by the engine's frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/core/Layer.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/physics/PhysicsBodies.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::Node;
using engine::PhysicsBody;
using engine::PhysicsContact;
using engine::PhysicsScreen;
using engine::PhysicsWorld;
using engine::Vec2;

// Checks how bodies attached to scene nodes follow those nodes through whole engine frames. The
// fixture starts a physics screen with gravity of 900 downwards and a layer offset from the
// origin. Each test attaches bodies with setPhysicsBody, puts the nodes under that layer and calls
// harness.step(). Data flows both ways: a moved or rescaled node changes its body, and a moving
// dynamic body writes its node's position back. The world takes bodies in and drops them in step
// with the tree, so body lists and contacts are read only after a step.
void setMasks(PhysicsBody* body, uint32_t cat, uint32_t col, uint32_t test) {
    body->setCategoryBitmask(cat);
    body->setCollisionBitmask(col);
    body->setContactTestBitmask(test);
}

class PhysicsNodesTest : public testing::Test {
  protected:
    // The layer's offset of (100, 50) keeps local and world coordinates apart, so a mix-up between
    // the two shows in the numbers. The closing step runs a frame on the empty layer, and each
    // test then counts frames from its own first step.
    void SetUp() override {
        screen = PhysicsScreen::create();
        ASSERT_NE(screen, nullptr);
        world = engine::physicsWorldOf(screen);
        ASSERT_NE(world, nullptr) << "every physics screen gets a world";
        world->setGravity({0, -900});
        layer = engine::Layer::create();
        layer->setPosition(100, 50);
        screen->addChild(layer);
        harness.runScreen(screen);
        harness.step();
    }

    // A plain node under the layer, at `at` in the layer's space.
    Node* node(Vec2 at) {
        // This only creates and places the node. The caller adds it to the layer, and a node that
        // must outlive a frame outside any tree needs a Strong handle.
        Node* n = Node::create();
        n->setPosition(at);
        return n;
    }

    engine::Harness harness;
    // These are plain pointers that hold no reference, so a test that replaces the running screen
    // must retain it for as long as it reads the screen's world or nodes.
    PhysicsScreen* screen = nullptr;
    PhysicsWorld* world = nullptr;
    Node* layer = nullptr;
};

TEST_F(PhysicsNodesTest, ABodyJoinsWithItsNodeAndLeavesWithIt) {
    engine::Strong<Node> bird(node({10, 20}));  // kept while it is in no tree
    PhysicsBody* body = PhysicsBody::createCircle(15);
    engine::setPhysicsBody(bird, body);
    EXPECT_EQ(engine::physicsBody(bird), body);
    harness.step();
    EXPECT_TRUE(world->bodies().empty()) << "not under the screen yet";

    layer->addChild(bird);
    harness.step();
    ASSERT_EQ(world->bodies().size(), 1u);
    EXPECT_EQ(body->position(), bird->worldPosition());
    // The layer's (100, 50) plus the node's (10, 20) gives (110, 70). One frame brings the speed
    // to -900 / 60 = -15, and the body then moves 15 / 60 = 0.25 down.
    EXPECT_EQ(body->position(), Vec2(110, 70 - 0.25f)) << "fell for one frame";

    // The Strong handle keeps the node alive out of the tree. The world gives up the body, while
    // the node keeps its link to it.
    bird->removeFromParent(false);
    harness.step();
    EXPECT_TRUE(world->bodies().empty());
    EXPECT_EQ(engine::physicsBody(bird), body);
    layer->addChild(bird);  // the body stayed with its node
    harness.step();
    EXPECT_EQ(world->bodies().size(), 1u);
}

TEST_F(PhysicsNodesTest, DynamicBodiesMoveTheirNodesInTheParentsSpace) {
    Node* bird = node({10, 1000});
    engine::setPhysicsBody(bird, PhysicsBody::createCircle(15));
    layer->addChild(bird);
    for (int i = 0; i < 60; ++i) harness.step();
    // One second of semi-implicit Euler from rest: y drops by 900 * (1 + 2 + ... + 60) / 3600.
    EXPECT_NEAR(bird->position().y, 1000 - 900.0 * 1830 / 3600, 1e-2);
    // The body's world x is 110, so reading 10 here shows that the result is converted back into
    // the layer's space before it is written to the node.
    EXPECT_FLOAT_EQ(bird->position().x, 10);
    EXPECT_NEAR(engine::physicsBody(bird)->velocity().y, -900, 1e-3);
}

TEST_F(PhysicsNodesTest, MovingANodeCarriesItsBodyAndKeepsTheVelocity) {
    Node* bird = node({10, 1000});
    PhysicsBody* body = PhysicsBody::createCircle(15);
    body->setGravityEnable(false);
    body->setVelocity({0, 60});
    engine::setPhysicsBody(bird, body);
    layer->addChild(bird);
    harness.step();
    // A speed of 60 a second is 1 unit a frame, with gravity switched off for this body.
    EXPECT_FLOAT_EQ(bird->position().y, 1001);
    bird->setPosition(500, 500);  // a teleport
    harness.step();
    // The jump is taken over first and the frame's own move of 1 is added to it, giving 501. The
    // distance jumped must not turn into velocity.
    EXPECT_EQ(bird->position(), Vec2(500, 501));
    EXPECT_EQ(body->velocity(), Vec2(0, 60));
}

TEST_F(PhysicsNodesTest, SettingANewBodyReplacesTheOld) {
    Node* a = node({0, 0});
    Node* b = node({0, 0});
    layer->addChild(a);
    layer->addChild(b);
    // The handle keeps the replaced body alive, so that its cleared node link can still be read
    // below.
    engine::Strong<PhysicsBody> first(PhysicsBody::createCircle(1));
    engine::setPhysicsBody(a, first);
    engine::setPhysicsBody(b, PhysicsBody::createCircle(3));
    harness.step();
    PhysicsBody* second = PhysicsBody::createCircle(2);
    engine::setPhysicsBody(a, second);
    EXPECT_EQ(first->node(), nullptr);
    harness.step();
    // The first step left the world holding a's first body and then b's. Dropping the former moves
    // b's body to index 0, and the replacement is appended at index 1.
    ASSERT_EQ(world->bodies().size(), 2u);
    EXPECT_EQ(world->bodies()[1].get(), second) << "the new body joins last";

    // A body carries one node only.
    engine::setPhysicsBody(b, second);
    // Offering a body that already has a node to another node leaves it with its first owner.
    EXPECT_EQ(second->node(), a);
    engine::setPhysicsBody(a, nullptr);
    EXPECT_EQ(engine::physicsBody(a), nullptr);
}

TEST_F(PhysicsNodesTest, ShapesScaleWithTheNode) {
    // The bird's circle of 15 at a scale of 4 reaches 60 units.
    Node* bird = node({0, 500});
    bird->setScale(4);
    PhysicsBody* birdBody = PhysicsBody::createCircle(15);
    birdBody->setDynamic(false);
    setMasks(birdBody, 1, 0, 6);
    engine::setPhysicsBody(bird, birdBody);
    Node* wall = node({55, 500});  // 55 away: out of reach of 15, within reach of 60
    PhysicsBody* wallBody = PhysicsBody::createBox({2, 100});
    wallBody->setDynamic(false);
    setMasks(wallBody, 2, 1, 1);
    engine::setPhysicsBody(wall, wallBody);
    layer->addChild(bird);
    layer->addChild(wall);
    int contacts = 0;
    engine::addContactListener(layer, [&](const PhysicsContact&) { return ++contacts, true; });
    harness.step();
    EXPECT_EQ(contacts, 1);
    // The end of an overlap is noticed only by a step, so the small scale needs a frame of its
    // own. Without it the bird would go straight back to reaching the wall and no second contact
    // would begin.
    bird->setScale(1);
    harness.step();
    bird->setScale(4);
    harness.step();
    EXPECT_EQ(contacts, 2) << "shrinking out of reach ends the episode";
}

// The bird flight game's set-up: bird 1/0/6 falling, ground 2/1/1, a pipe pair 4/1/1 with two
// boxes; the bird falls through the lower pipe and then onto the ground.
TEST_F(PhysicsNodesTest, BirdThroughAPipeAndOntoTheGroundGivesTwoContacts) {
    // In the layer's space the bird reaches from 1340 to 1460. The upper pipe box starts at 600 +
    // 1528 - 640 = 1488, so the bird starts below it and meets only the lower box, which spans 440
    // to 760, and then the ground's top at 200.
    Node* bird = node({0, 1400});
    bird->setScale(4);
    PhysicsBody* birdBody = PhysicsBody::createCircle(15);
    setMasks(birdBody, 1, 0, 6);
    engine::setPhysicsBody(bird, birdBody);

    Node* ground = node({0, 100});
    PhysicsBody* groundBody = PhysicsBody::createBox({1000, 200});
    groundBody->setDynamic(false);
    setMasks(groundBody, 2, 1, 1);
    engine::setPhysicsBody(ground, groundBody);

    Node* pipe = node({0, 600});
    PhysicsBody* pipeBody = PhysicsBody::create();
    pipeBody->addBox({208, 1280}, {0, 1528});
    pipeBody->addBox({208, 320}, {0, 0});
    pipeBody->setDynamic(false);
    setMasks(pipeBody, 4, 1, 1);
    engine::setPhysicsBody(pipe, pipeBody);

    layer->addChild(ground);
    layer->addChild(pipe);
    layer->addChild(bird);
    std::vector<std::string> hits;
    engine::addContactListener(layer, [&](const PhysicsContact& c) {
        // The test does not assume which side the bird is on when it names the other node, but the
        // digits keep the order of the contact: "pipe01" needs the bird's only shape first and the
        // pipe's second box after it.
        Node* other = c.bodyA->node() == bird ? c.bodyB->node() : c.bodyA->node();
        hits.push_back((other == pipe ? "pipe" : "ground") + std::to_string(c.shapeA) +
                       std::to_string(c.shapeB));
        return true;
    });
    // The bird passes -500 in frame 123, after a drop of 900 / 3600 * (123 * 124 / 2) = 1906.5
    // units. The 240 is a cap that ends the loop if it never falls.
    for (int i = 0; i < 240 && bird->position().y > -500; ++i) harness.step();
    EXPECT_EQ(hits, (std::vector<std::string>{"pipe01", "ground00"}));
    // Pipe and ground both name the bird's category in their collision masks, but the bird's own
    // mask is 0, and that must be enough to keep the pair from counting as a request for a
    // response.
    EXPECT_EQ(engine::countLogLines("collision response"), 0u);
    EXPECT_LT(bird->position().y, 100) << "no response: the bird falls through the ground";
}

TEST_F(PhysicsNodesTest, ListenersGoWithTheirNodeAndWorldsStepOnlyWhileRunning) {
    Node* a = node({0, 0});
    Node* b = node({5, 0});
    for (Node* n : {a, b}) {
        PhysicsBody* body = PhysicsBody::createCircle(10);
        body->setDynamic(false);
        setMasks(body, 1, 0, 1);
        engine::setPhysicsBody(n, body);
        layer->addChild(n);
    }
    Node* listenerNode = node({0, 0});
    layer->addChild(listenerNode);
    int heard = 0;
    engine::addContactListener(listenerNode, [&](const PhysicsContact&) { return ++heard, true; });
    listenerNode->removeFromParent();  // cleaned up: its listener goes
    harness.step();
    EXPECT_EQ(heard, 0);
    // The overlap itself was found, so the silence above comes from the removed listener and not
    // from a missed contact.
    EXPECT_EQ(world->touchingCount(), 1u);

    // Another screen runs: this world no longer steps.
    Node* falling = node({0, 1000});
    engine::setPhysicsBody(falling, PhysicsBody::createCircle(1));
    layer->addChild(falling);
    // Replacing the running screen would otherwise let go of it, while the node under it is still
    // read below. The release at the end balances this.
    screen->retain();
    harness.runBareScreen();
    harness.step();  // the replacement comes at the end of this frame
    const float y = falling->position().y;
    harness.step(10);
    EXPECT_FLOAT_EQ(falling->position().y, y);
    screen->release();
}

TEST_F(PhysicsNodesTest, DestroyedNodesTakeTheirBodiesAlong) {
    Node* n = node({0, 0});
    // The handle lets the body outlive its node, so that its node link can be checked after the
    // node has gone.
    engine::Strong<PhysicsBody> body(PhysicsBody::createCircle(1));
    engine::setPhysicsBody(n, body);
    layer->addChild(n);
    harness.step();
    n->removeFromParent();
    harness.step(2);  // the node lives to the end of the frame it was removed in
    EXPECT_EQ(body->node(), nullptr);
    // The registry is shared by the whole process, so this also needs every earlier test to have
    // left no body attached.
    EXPECT_TRUE(engine::PhysicsBodies::instance().attached().empty());
    EXPECT_TRUE(world->bodies().empty());
}

}  // namespace
