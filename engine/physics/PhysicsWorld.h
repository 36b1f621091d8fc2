#pragma once
// The world of a physics screen, stepped once per frame while its screen runs. A step takes
// in the bodies whose nodes are under the screen (and lets go of those that left), copies each
// node's world position into its body, moves the dynamic bodies (v += g·dt, then p += v·dt)
// and their nodes, then finds the shapes that began to touch and tells the contact listeners,
// in the order the bodies joined the world.

#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/base/Geometry.h"
#include "engine/core/Screen.h"
#include "engine/physics/PhysicsBodies.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

class Node;

class PhysicsWorld : public ScreenWorld {
  public:
    // Without a screen the world holds only the bodies added to it directly.
    explicit PhysicsWorld(Screen* screen = nullptr);

    void setGravity(Vec2 gravity) { gravity_ = gravity; }
    Vec2 gravity() const { return gravity_; }

    // Bodies that have no node, placed by `PhysicsBody::setPosition`.
    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);
    // Listeners of this world alone (those of nodes are installed on the nodes).
    void addContactListener(ContactHandler handler);

    void step(double dt) override;

    // The bodies in the world, in the order they joined.
    const std::vector<Strong<PhysicsBody>>& bodies() const { return members_; }
    size_t touchingCount() const { return touching_.size(); }

  private:
    using PairKey = std::tuple<uint64_t, int, uint64_t, int>;
    void takeInBodies();
    bool isUnderScreen(const Node* node) const;
    void readNodes();
    void move(double dt);
    std::vector<PhysicsContact> findBeginnings();
    void dispatch(const std::vector<PhysicsContact>& begins);
    bool isMember(const PhysicsBody* body) const;

    Screen* screen_;
    Vec2 gravity_{0, -900};
    std::vector<Strong<PhysicsBody>> members_;
    std::vector<Strong<PhysicsBody>> direct_;  // added by addBody
    std::vector<ContactHandler> listeners_;
    std::set<PairKey> touching_;
};

// The world of the physics screen `node` is in, or null.
PhysicsWorld* physicsWorldOf(Node* node);

}  // namespace engine
