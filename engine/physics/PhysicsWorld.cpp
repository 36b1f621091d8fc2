/*
 * Advances a set of bodies by one time step and reports the shape pairs whose overlap is new. The
 * order in step matters: membership is settled, node positions are read into the bodies, dynamic
 * bodies move, and only then are overlaps tested, so contacts reflect the positions after the
 * move. The set of touching pairs carries over between steps and tells a new contact from a
 * lasting one. Handlers run last, after both scans are done, so what they remove cannot upset a
 * loop over the members.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Node.h"

namespace engine {
namespace {

// A shape placed in the world: its centre, and its radius or half size.
struct Placed {
    PhysicsShape::Kind kind;
    Vec2 centre;
    float radius = 0;
    Vec2 half;
};

// The offset keeps the sign of the scale, so a mirrored node mirrors where its shapes sit, while
// sizes take absolute values. A circle follows the x scale alone: under scale (-2, 3), radius 10
// becomes 20 and offset (5, 0) lands 10 to the left.
Placed place(const PhysicsBody& body, const PhysicsShape& shape) {
    Vec2 s = body.scale();
    Placed p;
    p.kind = shape.kind;
    p.centre = body.position() + Vec2(shape.offset.x * s.x, shape.offset.y * s.y);
    p.radius = shape.radius * std::fabs(s.x);
    p.half = {shape.size.width * std::fabs(s.x) / 2, shape.size.height * std::fabs(s.y) / 2};
    return p;
}

// Clamping the circle's centre into the box gives the nearest point of the box, and squared
// distances save a root. For a box from 0 to 10 on both axes and a circle of radius 5 at (13, 14),
// the nearest point is (10, 10), the gaps are 3 and 4, and 25 < 25 is false: no touch.
bool circleBox(const Placed& circle, const Placed& box) {
    float nx = std::clamp(circle.centre.x, box.centre.x - box.half.x, box.centre.x + box.half.x);
    float ny = std::clamp(circle.centre.y, box.centre.y - box.half.y, box.centre.y + box.half.y);
    float dx = circle.centre.x - nx, dy = circle.centre.y - ny;
    return dx * dx + dy * dy < circle.radius * circle.radius;
}

// Overlap with some depth: shapes that only meet at an edge do not touch.
bool overlap(const Placed& a, const Placed& b) {
    using Kind = PhysicsShape::Kind;
    if (a.kind == Kind::Circle && b.kind == Kind::Circle) {
        Vec2 d = a.centre - b.centre;
        float r = a.radius + b.radius;
        return d.dot(d) < r * r;
    }
    if (a.kind == Kind::Circle) return circleBox(a, b);
    if (b.kind == Kind::Circle) return circleBox(b, a);
    return std::fabs(a.centre.x - b.centre.x) < a.half.x + b.half.x &&
           std::fabs(a.centre.y - b.centre.y) < a.half.y + b.half.y;
}

// Both directions must match. The contact test mask starts at 0, so a pair reports nothing until
// both bodies have set theirs.
bool reportsContact(const PhysicsBody& a, const PhysicsBody& b) {
    return (a.categoryBitmask() & b.contactTestBitmask()) &&
           (b.categoryBitmask() & a.contactTestBitmask());
}

bool wantsResponse(const PhysicsBody& a, const PhysicsBody& b) {
    return (a.isDynamic() || b.isDynamic()) && (a.categoryBitmask() & b.collisionBitmask()) &&
           (b.categoryBitmask() & a.collisionBitmask());
}

// Multiplies the scales up the parent chain and leaves rotation out; a null node gives (1, 1).
Vec2 worldScale(const Node* node) {
    Vec2 s{1, 1};
    for (const Node* n = node; n; n = n->parent()) {
        s.x *= n->scaleX();
        s.y *= n->scaleY();
    }
    return s;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Screen* screen) : screen_(screen) {}

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (!body) return;
    if (body->node()) {
        log(LogLevel::Warn, "engine", "a body carried by a node joins the world with its node");
        return;
    }
    if (std::none_of(direct_.begin(), direct_.end(), [&](const auto& b) { return b == body; }))
        direct_.emplace_back(body);
}

// Only direct_ changes here; members_ and the touching set follow at the next step. For a body
// without a node, isMember answers no at once.
void PhysicsWorld::removeBody(PhysicsBody* body) {
    std::erase_if(direct_, [&](const auto& b) { return b == body; });
}

void PhysicsWorld::addContactListener(ContactHandler handler) {
    if (handler) listeners_.push_back(std::move(handler));
}

bool PhysicsWorld::isUnderScreen(const Node* node) const {
    if (!screen_) return false;
    for (const Node* n = node; n; n = n->parent()) {
        if (n == screen_) return true;
    }
    return false;
}

// Asks the live state, not members_, so a body that a handler has just detached or removed counts
// as gone within the same dispatch.
bool PhysicsWorld::isMember(const PhysicsBody* body) const {
    if (body->node()) return isUnderScreen(body->node());
    return std::any_of(direct_.begin(), direct_.end(), [&](const auto& b) { return b == body; });
}

// Keeps the members in the order they joined: those that left go, newcomers are appended in
// the order they were attached (or added).
void PhysicsWorld::takeInBodies() {
    std::vector<PhysicsBody*> present;
    if (screen_ && PhysicsBodies::installed()) {
        for (const auto& body : PhysicsBodies::installed()->attached()) {
            if (isUnderScreen(body->node())) present.push_back(body.get());
        }
    }
    for (const auto& body : direct_) present.push_back(body.get());

    auto isPresent = [&](const PhysicsBody* b) {
        return std::find(present.begin(), present.end(), b) != present.end();
    };
    // Serials are collected before members_ is erased, since erasing may destroy the bodies they
    // are read from. With its pairs dropped too, a body that comes back already overlapping begins
    // a new contact.
    std::vector<uint64_t> gone;
    for (const auto& member : members_) {
        if (!isPresent(member.get())) gone.push_back(member->serial_);
    }
    if (!gone.empty()) {
        std::erase_if(members_, [&](const auto& m) { return !isPresent(m.get()); });
        std::erase_if(touching_, [&](const PairKey& key) {
            return std::find(gone.begin(), gone.end(), std::get<0>(key)) != gone.end() ||
                   std::find(gone.begin(), gone.end(), std::get<2>(key)) != gone.end();
        });
    }
    // The check also absorbs a body listed twice in present, as when one added directly was later
    // attached to a node under the screen.
    for (PhysicsBody* body : present) {
        if (std::none_of(members_.begin(), members_.end(),
                         [&](const auto& m) { return m == body; }))
            members_.emplace_back(body);
    }
}

void PhysicsWorld::readNodes() {
    for (const auto& body : members_) {
        if (Node* node = body->node()) {
            body->position_ = node->worldPosition();
            body->scale_ = worldScale(node);
        }
    }
}

void PhysicsWorld::move(double dt) {
    const auto t = static_cast<float>(dt);
    for (const auto& body : members_) {
        if (!body->isDynamic()) continue;
        // The position uses the velocity already updated: from rest, with gravity -900 and a step
        // of 0.1, v.y becomes -90 and the body drops 9 in that same step.
        Vec2 v = body->velocity_;
        if (body->isGravityEnabled()) v += gravity_ * t;
        // Damping 2 over a step of 0.1 keeps 0.8 of the velocity. The floor at 0 makes a large
        // damping or a long step stop the body instead of reversing it.
        if (body->damping_ > 0) v *= std::max(0.0f, 1.0f - body->damping_ * t);
        body->velocity_ = v;
        body->position_ += v * t;
        // The body's position is in world space and the node's in its parent's space, hence the
        // conversion.
        if (Node* node = body->node()) {
            Node* parent = node->parent();
            node->setPosition(parent ? parent->convertToNodeSpace(body->position_)
                                     : body->position_);
        }
    }
}

std::vector<PhysicsContact> PhysicsWorld::findBeginnings() {
    std::vector<PhysicsContact> begins;
    std::set<PairKey> now;
    for (size_t i = 0; i < members_.size(); ++i) {
        PhysicsBody& a = *members_[i];
        // Starting at i + 1 visits a pair once, with the earlier member as a. As members_ keeps
        // its order, the same pair builds the same key in the next step.
        for (size_t j = i + 1; j < members_.size(); ++j) {
            PhysicsBody& b = *members_[j];
            const bool report = reportsContact(a, b);
            const bool response = wantsResponse(a, b);
            if (!report && !response) continue;
            for (size_t sa = 0; sa < a.shapes().size(); ++sa) {
                const Placed pa = place(a, a.shapes()[sa]);
                for (size_t sb = 0; sb < b.shapes().size(); ++sb) {
                    if (!overlap(pa, place(b, b.shapes()[sb]))) continue;
                    if (response) {
                        logOnce(LogLevel::Warn, "engine", "physics-response",
                                "physics: touching bodies whose masks ask for a collision "
                                "response; this world gives none");
                    }
                    // Pairs tested only for the response warning stay out of the touching set, so
                    // if their masks start asking for reports while they overlap, a contact begins
                    // then.
                    if (!report) continue;
                    PairKey key{a.serial_, int(sa), b.serial_, int(sb)};
                    now.insert(key);
                    if (!touching_.contains(key)) begins.push_back({&a, &b, int(sa), int(sb)});
                }
            }
        }
    }
    // Replacing the whole set forgets pairs that came apart, so they report again when they next
    // meet.
    touching_ = std::move(now);
    return begins;
}

void PhysicsWorld::dispatch(const std::vector<PhysicsContact>& begins) {
    if (begins.empty()) return;
    // Handlers may remove nodes and bodies: everything of this step stays alive to its end.
    std::vector<Strong<PhysicsBody>> keep(members_.begin(), members_.end());
    // Copied so that a handler calling addContactListener cannot reallocate the vector being
    // walked; the newcomer is first heard at a later dispatch.
    std::vector<ContactHandler> own = listeners_;
    std::vector<std::shared_ptr<PhysicsBodies::Listener>> nodeListeners;
    if (PhysicsBodies* bodies = PhysicsBodies::installed()) nodeListeners = bodies->listeners();
    for (const PhysicsContact& contact : begins) {
        for (const ContactHandler& handler : own) {
            // Checked again before each handler, because the previous one may have taken a body
            // out.
            if (!isMember(contact.bodyA) || !isMember(contact.bodyB)) break;
            handler(contact);
        }
        for (const auto& listener : nodeListeners) {
            if (!isMember(contact.bodyA) || !isMember(contact.bodyB)) break;
            // Holds the owner while its handler runs. The owner need not carry either body: being
            // under this screen is enough to hear of the contact.
            Strong<Node> owner(listener->owner.get());
            if (listener->removed || !owner || !isUnderScreen(owner)) continue;
            listener->handler(contact);
        }
    }
}

void PhysicsWorld::step(double dt) {
    takeInBodies();
    readNodes();
    move(dt);
    dispatch(findBeginnings());
}

// Stops at the nearest physics screen, counting the node itself, and gives null if that screen's
// world is not a PhysicsWorld.
PhysicsWorld* physicsWorldOf(Node* node) {
    for (Node* n = node; n; n = n->parent()) {
        if (auto* screen = dynamic_cast<PhysicsScreen*>(n))
            return dynamic_cast<PhysicsWorld*>(screen->world());
    }
    return nullptr;
}

}  // namespace engine
