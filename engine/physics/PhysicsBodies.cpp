/*
 * Keeps the links between nodes and bodies, and the contact listeners of nodes, that a physics
 * world reads when it steps. A link is stored twice, as a strong reference in bodies_ and as the
 * raw node_ pointer in the body, so attaching, replacing and node destruction change both
 * together. The free functions at the end forward to the service instance, so that must exist
 * before they are called.
 */
#include "engine/physics/PhysicsBodies.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
std::unique_ptr<ScreenWorld> makeWorld(PhysicsScreen& screen) {
    return std::make_unique<PhysicsWorld>(&screen);
}
}  // namespace

PhysicsBodies::PhysicsBodies(NodeObservers* observers) : observers_(observers) {
    if (observers_) observers_->add(this);
    PhysicsScreen::setWorldFactory(&makeWorld);
}

PhysicsBodies::~PhysicsBodies() {
    if (observers_) observers_->remove(this);
    // Other strong references can keep a body alive after this table, so its raw node pointer is
    // cleared here.
    for (auto& body : bodies_) body->node_ = nullptr;
}

void PhysicsBodies::attach(Node* node, PhysicsBody* body) {
    if (!node) {
        log(LogLevel::Warn, "engine", "a physics body given to no node is ignored");
        return;
    }
    if (body && body->node_ && body->node_ != node) {
        log(LogLevel::Warn, "engine", "a physics body already carried by another node is refused");
        return;
    }
    // Returns before the replacement below, which would take the body out and append it again,
    // changing its place in the attach order.
    if (body && body->node_ == node) return;
    Strong<PhysicsBody> keep(body);  // the old one may be the caller's only reference
    auto old = std::find_if(bodies_.begin(), bodies_.end(),
                            [&](const auto& b) { return b->node_ == node; });
    if (old != bodies_.end()) {
        (*old)->node_ = nullptr;
        // Comes after the link is cleared, since erasing may release the last reference to the old
        // body.
        bodies_.erase(old);
    }
    if (!body) return;
    body->node_ = node;
    bodies_.push_back(keep);
}

PhysicsBody* PhysicsBodies::bodyOf(const Node* node) const {
    if (!node) return nullptr;
    for (const auto& body : bodies_) {
        if (body->node_ == node) return body.get();
    }
    return nullptr;
}

void PhysicsBodies::addContactListener(Node* owner, ContactHandler handler) {
    if (!owner || !handler) {
        log(LogLevel::Warn, "engine", "a contact listener without a node or handler is ignored");
        return;
    }
    auto listener = std::make_shared<Listener>();
    listener->owner = owner;
    listener->handler = std::move(handler);
    listeners_.push_back(std::move(listener));
}

void PhysicsBodies::removeContactListeners(Node* owner) {
    // The flag reaches lists already copied by listeners(), because copies share the Listener
    // objects; a dispatch under way then skips them.
    for (auto& l : listeners_) {
        if (l->owner.get() == owner) l->removed = true;
    }
    // Listeners whose owner has died are swept out too, whichever owner was asked for.
    std::erase_if(listeners_, [](const auto& l) { return l->removed || !l->owner; });
}

void PhysicsBodies::nodeCleanedUp(Node& node) {
    removeContactListeners(&node);
}

void PhysicsBodies::nodeDestroyed(Node& node) {
    removeContactListeners(&node);
    auto it = std::find_if(bodies_.begin(), bodies_.end(),
                           [&](const auto& b) { return b->node_ == &node; });
    if (it == bodies_.end()) return;
    (*it)->node_ = nullptr;
    bodies_.erase(it);
}

void setPhysicsBody(Node* node, PhysicsBody* body) {
    PhysicsBodies::instance().attach(node, body);
}

PhysicsBody* physicsBody(const Node* node) {
    return PhysicsBodies::instance().bodyOf(node);
}

void addContactListener(Node* owner, ContactHandler handler) {
    PhysicsBodies::instance().addContactListener(owner, std::move(handler));
}

}  // namespace engine
