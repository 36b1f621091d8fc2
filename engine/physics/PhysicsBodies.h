#pragma once
// Which node carries which body, and the contact listeners nodes install. A body stays with
// its node while the node lives, through removals and re-additions (a world takes it in
// whenever the node is under its screen); a node's listeners go when it is cleaned up.

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/core/NodeObservers.h"
#include "engine/core/Service.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

class Node;

// Runs when two bodies begin to touch; the answer ("accepted") matters only to a world with
// collision response, which this one is not.
using ContactHandler = std::function<bool(const PhysicsContact&)>;

class PhysicsBodies : public Service<PhysicsBodies>, public NodeObserver {
  public:
    // Also makes every physics screen set up from now on get a world.
    explicit PhysicsBodies(NodeObservers* observers = nullptr);
    ~PhysicsBodies() override;
    PhysicsBodies(const PhysicsBodies&) = delete;
    PhysicsBodies& operator=(const PhysicsBodies&) = delete;

    // Gives `node` the body, replacing the one it had; null takes it off. A body that belongs
    // to another node is refused with a log line.
    void attach(Node* node, PhysicsBody* body);
    PhysicsBody* bodyOf(const Node* node) const;
    // Attached bodies, in the order they were attached.
    const std::vector<Strong<PhysicsBody>>& attached() const { return bodies_; }

    struct Listener {
        Weak<Node> owner;
        ContactHandler handler;
        bool removed = false;
    };
    void addContactListener(Node* owner, ContactHandler handler);
    void removeContactListeners(Node* owner);
    // A copy, so that handlers may add or remove listeners while one contact is dispatched.
    std::vector<std::shared_ptr<Listener>> listeners() const { return listeners_; }

    void nodeCleanedUp(Node& node) override;
    void nodeDestroyed(Node& node) override;

  private:
    NodeObservers* observers_;
    std::vector<Strong<PhysicsBody>> bodies_;
    std::vector<std::shared_ptr<Listener>> listeners_;
};

// The calls game code makes on a node.
void setPhysicsBody(Node* node, PhysicsBody* body);
PhysicsBody* physicsBody(const Node* node);
void addContactListener(Node* owner, ContactHandler handler);

}  // namespace engine
