// The world on its own: bodies placed by hand, no nodes.

#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {

using engine::PhysicsBody;
using engine::PhysicsContact;
using engine::PhysicsWorld;
using engine::Size;
using engine::Strong;
using engine::Vec2;

// Drives a physics world directly, covering integration, mask filtering, shape overlap and the
// life of a contact from begin to end. The helpers build a dynamic circle or a static box with its
// three masks, and the fixture's listener turns each reported contact into text such as "a-b:00",
// the two body names and then the two shape indices. Bodies go in through add() when the text
// matters, since a body without a name shows as "?". Most tests place bodies by hand and call
// step(0), which looks for overlaps without moving anything. Tests that go through a table of
// cases build a fresh world for each case, so no contact carries over.
Strong<PhysicsBody> circle(float radius, Vec2 at, uint32_t cat, uint32_t col, uint32_t test) {
    auto body = engine::makeStrong<PhysicsBody>();
    body->addCircle(radius);
    body->setPosition(at);
    body->setCategoryBitmask(cat);
    body->setCollisionBitmask(col);
    body->setContactTestBitmask(test);
    return body;
}

Strong<PhysicsBody> box(Size size, Vec2 at, uint32_t cat, uint32_t col, uint32_t test) {
    auto body = engine::makeStrong<PhysicsBody>();
    body->addBox(size);
    body->setPosition(at);
    // Unlike the circles, boxes are static and stay where they are put, whatever the gravity or
    // their velocity.
    body->setDynamic(false);
    body->setCategoryBitmask(cat);
    body->setCollisionBitmask(col);
    body->setContactTestBitmask(test);
    return body;
}

class PhysicsWorldTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::setLogCapture(true);
        engine::setLogToStderr(false);
        // The log is shared by the whole process, so it is emptied here to let a test count only
        // its own lines. TearDown empties it again and turns the stderr output back on.
        engine::resetLog();
        world.addContactListener([this](const PhysicsContact& c) {
            contacts.push_back(name(c.bodyA) + "-" + name(c.bodyB) + ":" +
                               std::to_string(c.shapeA) + std::to_string(c.shapeB));
            // Every listener in these tests returns true, so what another value would do is not
            // covered.
            return true;
        });
    }
    void TearDown() override {
        engine::resetLog();
        engine::setLogToStderr(true);
    }
    std::string name(const PhysicsBody* body) const {
        for (const auto& [n, b] : names)
            if (b == body) return n;
        return "?";
    }
    void add(const std::string& n, const Strong<PhysicsBody>& body) {
        // The name is stored before the body joins, so no contact can be reported for a body still
        // without one.
        names.push_back({n, body.get()});
        world.addBody(body);
    }

    PhysicsWorld world;
    // The pointers are only compared, never followed, so the list needs no hold on the bodies. A
    // body taken out of the world keeps its name here.
    std::vector<std::pair<std::string, PhysicsBody*>> names;
    std::vector<std::string> contacts;
};

TEST_F(PhysicsWorldTest, DynamicBodiesFallWithSemiImplicitEuler) {
    world.setGravity({0, -900});
    auto falling = circle(1, {0, 1000}, 1, 0, 0);
    auto hovering = circle(1, {0, 1000}, 1, 0, 0);
    hovering->setGravityEnable(false);
    auto thrown = circle(1, {0, 0}, 1, 0, 0);
    thrown->setGravityEnable(false);
    thrown->setVelocity({60, 420});
    auto fixed = box({10, 10}, {5, 5}, 1, 0, 0);
    fixed->setVelocity({100, 100});  // a static body does not move by itself
    for (auto* b : {falling.get(), hovering.get(), thrown.get(), fixed.get()}) world.addBody(b);

    const double dt = 1.0 / 60;
    world.step(dt);
    // The speed gains 900 / 60 = 15 in a frame. Moving with the new speed gives 15 / 60 = 0.25,
    // where moving with the old speed of 0 would leave the body at 1000.
    EXPECT_FLOAT_EQ(falling->velocity().y, -15.0f);
    EXPECT_FLOAT_EQ(falling->position().y, 1000.0f - 0.25f);  // v is updated first
    world.step(dt);
    EXPECT_FLOAT_EQ(falling->velocity().y, -30.0f);
    EXPECT_FLOAT_EQ(falling->position().y, 1000.0f - 0.25f - 0.5f);
    EXPECT_EQ(hovering->position(), Vec2(0, 1000));
    // After two frames the thrown body has moved 2 * 60 / 60 = 2 across and 2 * 420 / 60 = 14 up,
    // in a straight line because its gravity is off.
    EXPECT_FLOAT_EQ(thrown->position().x, 2.0f);
    EXPECT_FLOAT_EQ(thrown->position().y, 14.0f);
    EXPECT_EQ(fixed->position(), Vec2(5, 5));
    world.step(0);  // the first frame after a stop moves nothing
    EXPECT_FLOAT_EQ(falling->position().y, 1000.0f - 0.75f);
}

TEST_F(PhysicsWorldTest, ContactIsReportedOnlyWhenBothMasksAgree) {
    // A pair is reported when testA & catB and testB & catA are both non-zero. For bird and ground
    // 6 & 2 = 2 and 1 & 1 = 1, so it is; for category 8, 6 & 8 = 0 and one side's consent is not
    // enough.
    struct Case {
        uint32_t catA, testA, catB, testB;
        bool reported;
    };
    const Case cases[] = {
        {1, 6, 2, 1, true},                     // bird and ground
        {1, 6, 4, 1, true},                     // bird and pipe
        {1, 6, 8, 1, false},                    // the bird does not test category 8
        {1, 6, 2, 0, false},                    // the ground does not test the bird
        {2, 1, 4, 1, false},                    // ground and pipe: neither is the other's test
        {0xFFFFFFFF, 0, 0xFFFFFFFF, 0, false},  // the defaults report nothing
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        int reported = 0;
        w.addContactListener([&](const PhysicsContact&) { return ++reported, true; });
        auto a = circle(10, {0, 0}, c.catA, 0, c.testA);
        // The centres are 5 apart and the radii add up to 20, so the bodies overlap in every case
        // and the masks alone decide.
        auto b = circle(10, {5, 0}, c.catB, 0, c.testB);
        w.addBody(a);
        w.addBody(b);
        w.step(0);
        EXPECT_EQ(reported, c.reported ? 1 : 0)
            << c.catA << "/" << c.testA << " " << c.catB << "/" << c.testB;
    }
}

TEST_F(PhysicsWorldTest, OverlapTestsOfEveryShapePair) {
    // Circles that only meet, with centres exactly 20 apart, do not count as touching. Against a
    // box the distance runs to its nearest point: with a half width of 5, a centre at 14.9 leaves
    // 9.9, which is less than the radius of 10.
    struct Case {
        const char* what;
        Vec2 at;  // of the second body
        bool boxSecond;
        bool touching;
    };
    // The first body is a circle of radius 10 at the origin.
    const Case cases[] = {
        {"circles overlapping", {19, 0}, false, true},
        {"circles meeting at a point", {20, 0}, false, false},
        {"circles apart", {25, 0}, false, false},
        {"box side within reach", {14.9f, 0}, true, true},  // box 10 x 10: side at 9.9
        {"box side just out of reach", {15.1f, 0}, true, false},
        {"box corner within reach", {11, 11}, true, true},   // corner (6, 6): 8.5 away
        {"box corner out of reach", {13, 13}, true, false},  // corner (8, 8): 11.3 away
        {"circle inside the box", {0, 0}, true, true},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        int reported = 0;
        w.addContactListener([&](const PhysicsContact&) { return ++reported, true; });
        auto a = circle(10, {0, 0}, 1, 0, 1);
        auto b = c.boxSecond ? box({10, 10}, c.at, 1, 0, 1) : circle(10, c.at, 1, 0, 1);
        w.addBody(a);
        w.addBody(b);
        w.step(0);
        EXPECT_EQ(reported == 1, c.touching) << c.what;
    }
    PhysicsWorld w;
    int reported = 0;
    w.addContactListener([&](const PhysicsContact&) { return ++reported, true; });
    auto a = box({10, 10}, {0, 0}, 1, 0, 1);
    // The half sizes add up to 10 on each axis and the centres are 9 apart on both, so the boxes
    // share a square of 1 by 1. Both are static, and the pair is still reported.
    auto b = box({10, 10}, {9, 9}, 1, 0, 1);
    w.addBody(a);
    w.addBody(b);
    w.step(0);
    EXPECT_EQ(reported, 1) << "boxes";
}

TEST_F(PhysicsWorldTest, BeginOncePerOverlapEpisodeAndShapePair) {
    // The bird reaches 60 up and down. The pipe's boxes span 2950 to 3050 and 1950 to 2050, and
    // the ground's top is at 50, so the heights 2500 and 1500 used below touch nothing, while 2000
    // meets the lower box and 100 the ground.
    auto bird = circle(60, {0, 3000}, 1, 0, 6);
    auto pipe = box({100, 100}, {0, 3000}, 4, 1, 1);
    pipe->addBox({100, 100}, {0, -1000});  // the lower half of the pipe pair
    auto ground = box({1000, 100}, {0, 0}, 2, 1, 1);
    add("bird", bird);
    add("pipe", pipe);
    add("ground", ground);

    world.step(0);
    world.step(0);  // still touching: no new begin
    EXPECT_EQ(contacts, (std::vector<std::string>{"bird-pipe:00"}));

    // The bird falls past the lower pipe and onto the ground.
    for (float y : {2500.0f, 2000.0f, 1500.0f, 100.0f}) {
        bird->setPosition({0, y});
        // Each height needs its own step, because overlaps are looked for only there. A position
        // set and replaced between two steps leaves no trace.
        world.step(0);
    }
    EXPECT_EQ(contacts,
              (std::vector<std::string>{"bird-pipe:00", "bird-pipe:01", "bird-ground:00"}));
    // Only the ground is still touched. Both pipe episodes ended when the bird left them, and an
    // ending tells the listener nothing.
    EXPECT_EQ(world.touchingCount(), 1u);

    // Leaving and coming back is a new episode.
    bird->setPosition({0, 500});
    // This step sees the bird clear of the ground and ends the episode. Without it the return to
    // 100 would count as the same overlap going on.
    world.step(0);
    bird->setPosition({0, 100});
    world.step(0);
    EXPECT_EQ(contacts.size(), 4u);
    EXPECT_EQ(contacts.back(), "bird-ground:00");
    EXPECT_EQ(engine::countLogLines("collision response"), 0u) << "the bird's collision mask is 0";
}

TEST_F(PhysicsWorldTest, BeginsGoOutAfterTheStepInTheOrderBodiesJoined) {
    auto a = circle(10, {0, 0}, 1, 0, 1);
    auto b = circle(10, {100, 0}, 1, 0, 1);
    // The box is 120 wide around x = 50, so it spans -10 to 110. Once lowered to y = 0 it covers
    // the centres of both circles, which are too far apart to touch each other.
    auto c = box({120, 10}, {50, 500}, 1, 0, 1);
    add("a", a);
    add("b", b);
    add("c", c);
    world.step(0);
    EXPECT_TRUE(contacts.empty());
    c->setPosition({50, 0});  // reaches both at once
    world.step(0);
    EXPECT_EQ(contacts, (std::vector<std::string>{"a-c:00", "b-c:00"}));

    // A body that moves into another during the step is reported in that step.
    contacts.clear();
    auto falling = circle(5, {300, 30}, 1, 0, 1);
    falling->setGravityEnable(false);
    falling->setVelocity({0, -1200});  // 20 units in one frame
    auto floor = box({50, 10}, {300, 0}, 1, 0, 1);
    add("falling", falling);
    add("floor", floor);
    world.step(1.0 / 60);
    EXPECT_EQ(contacts, (std::vector<std::string>{"falling-floor:00"}));
}

TEST_F(PhysicsWorldTest, MasksAskingForAResponseAreLoggedOnceAndNotHonoured) {
    auto a = circle(10, {0, 0}, 1, 1, 1);
    auto b = circle(10, {5, 0}, 1, 1, 1);
    // With gravity off and no velocity set, any change of position could come only from a
    // collision response, which makes the exact positions below a proof that there is none.
    a->setGravityEnable(false);
    b->setGravityEnable(false);
    add("a", a);
    add("b", b);
    for (int i = 0; i < 3; ++i) world.step(1.0 / 60);
    EXPECT_EQ(engine::countLogLines("collision response"), 1u);
    EXPECT_EQ(a->position(), Vec2(0, 0)) << "nothing pushes the bodies apart";
    EXPECT_EQ(b->position(), Vec2(5, 0));
    EXPECT_EQ(contacts.size(), 1u);
}

TEST_F(PhysicsWorldTest, BodiesThatLeaveTheWorldLeaveTheTouchingSet) {
    auto a = circle(10, {0, 0}, 1, 0, 1);
    auto b = circle(10, {5, 0}, 1, 0, 1);
    add("a", a);
    add("b", b);
    world.step(0);
    world.removeBody(b);
    world.step(0);
    // The removal ends the overlap without a report.
    EXPECT_EQ(world.touchingCount(), 0u);
    EXPECT_EQ(world.bodies().size(), 1u);
    // The body goes back in without add(), as its name is already listed. Its old overlap was
    // forgotten, so the same pair begins again and is told a second time.
    world.addBody(b);
    world.step(0);
    EXPECT_EQ(contacts, (std::vector<std::string>{"a-b:00", "a-b:00"}));
}

TEST_F(PhysicsWorldTest, AHandlerMayTakeABodyOutOfTheWorld) {
    auto a = circle(10, {0, 0}, 1, 0, 1);
    auto b = circle(10, {5, 0}, 1, 0, 1);
    auto c = circle(10, {-5, 0}, 1, 0, 1);
    add("a", a);
    add("b", b);
    add("c", c);
    // This listener runs after the fixture's, so a-b is written down before a is removed. The test
    // matches a-b alone, since b is bodyA in b-c. It captures locals by reference, so the world
    // must not step once the test body has ended.
    world.addContactListener([&](const PhysicsContact& contact) {
        if (contact.bodyB == b.get()) world.removeBody(a);  // a goes at its first contact
        return true;
    });
    // All three pairs overlap in this step: a is 5 away from b and from c, and b and c are 10
    // apart, each less than the 20 of two radii.
    world.step(0);
    // a-b is told to both listeners; a-c is not told, a having left; b-c still is.
    EXPECT_EQ(contacts, (std::vector<std::string>{"a-b:00", "b-c:00"}));
}

}  // namespace
