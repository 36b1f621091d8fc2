#pragma once
// A physics body: circle and axis-aligned box shapes, masks, and for a dynamic body a
// velocity under gravity. A body attached to a node follows the node (its position is the
// node's anchor point in world space, its shapes scale with the node); a dynamic body moves
// the node in turn. There is no collision response: bodies only report that they touch.

#include <cstdint>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/base/Geometry.h"

namespace engine {

class Node;

struct PhysicsShape {
    enum class Kind { Circle, Box };
    Kind kind = Kind::Circle;
    float radius = 0;  // circle
    Size size;         // box
    Vec2 offset;       // of the shape's centre from the body's position, in the node's units
};

class PhysicsBody : public Counted {
  public:
    // Made under end-of-frame release, like nodes: attaching the body to a node retains it.
    static PhysicsBody* create();
    static PhysicsBody* createCircle(float radius, Vec2 offset = {});
    static PhysicsBody* createBox(Size size, Vec2 offset = {});

    PhysicsBody();

    void addCircle(float radius, Vec2 offset = {});
    void addBox(Size size, Vec2 offset = {});
    const std::vector<PhysicsShape>& shapes() const { return shapes_; }

    // Dynamic bodies move with their velocity; static ones only where their node is put.
    void setDynamic(bool dynamic) { dynamic_ = dynamic; }
    bool isDynamic() const { return dynamic_; }
    void setGravityEnable(bool enabled) { gravity_ = enabled; }
    bool isGravityEnabled() const { return gravity_; }
    void setVelocity(Vec2 velocity) { velocity_ = velocity; }
    Vec2 velocity() const { return velocity_; }
    // The share of its velocity a body loses per second.
    void setLinearDamping(float damping) { damping_ = damping; }
    float linearDamping() const { return damping_; }

    // Two bodies report touching when (A.category & B.contactTest) and
    // (B.category & A.contactTest); category & collision in both directions would ask for a
    // collision response, which this world does not give.
    void setCategoryBitmask(uint32_t mask) { category_ = mask; }
    void setCollisionBitmask(uint32_t mask) { collision_ = mask; }
    void setContactTestBitmask(uint32_t mask) { contactTest_ = mask; }
    uint32_t categoryBitmask() const { return category_; }
    uint32_t collisionBitmask() const { return collision_; }
    uint32_t contactTestBitmask() const { return contactTest_; }

    // World position and shape scale: taken from the node at every step, or set directly on
    // a body that has no node.
    Vec2 position() const { return position_; }
    void setPosition(Vec2 position) { position_ = position; }
    Vec2 scale() const { return scale_; }
    void setScale(Vec2 scale) { scale_ = scale; }

    Node* node() const { return node_; }

  private:
    friend class PhysicsBodies;
    friend class PhysicsWorld;

    std::vector<PhysicsShape> shapes_;
    bool dynamic_ = true;
    bool gravity_ = true;
    Vec2 velocity_;
    float damping_ = 0;
    uint32_t category_ = 0xFFFFFFFF;
    uint32_t collision_ = 0xFFFFFFFF;
    uint32_t contactTest_ = 0;
    Vec2 position_;
    Vec2 scale_{1, 1};
    Node* node_ = nullptr;
    uint64_t serial_;  // identifies the body in the touching set, unlike a reusable address
};

// Two shapes that began to touch in the last step; A is the body that joined the world first.
struct PhysicsContact {
    PhysicsBody* bodyA = nullptr;
    PhysicsBody* bodyB = nullptr;
    int shapeA = 0;
    int shapeB = 0;
};

}  // namespace engine
