/*
 * Builds bodies and appends shapes to them; the shaped create functions go through create, so they
 * share its end-of-frame release.
 */
#include "engine/physics/PhysicsBody.h"

namespace engine {
namespace {
// A plain counter without locking, so bodies must not be made on several threads at once.
uint64_t nextSerial = 1;
}

PhysicsBody::PhysicsBody() : serial_(nextSerial++) {}

PhysicsBody* PhysicsBody::create() {
    auto* body = new PhysicsBody();
    body->releaseAtFrameEnd();
    return body;
}

PhysicsBody* PhysicsBody::createCircle(float radius, Vec2 offset) {
    PhysicsBody* body = create();
    body->addCircle(radius, offset);
    return body;
}

PhysicsBody* PhysicsBody::createBox(Size size, Vec2 offset) {
    PhysicsBody* body = create();
    body->addBox(size, offset);
    return body;
}

void PhysicsBody::addCircle(float radius, Vec2 offset) {
    PhysicsShape shape;
    shape.kind = PhysicsShape::Kind::Circle;
    shape.radius = radius;
    shape.offset = offset;
    // The index in shapes_ is what PhysicsContact reports as shapeA or shapeB.
    shapes_.push_back(shape);
}

void PhysicsBody::addBox(Size size, Vec2 offset) {
    PhysicsShape shape;
    shape.kind = PhysicsShape::Kind::Box;
    shape.size = size;
    shape.offset = offset;
    shapes_.push_back(shape);
}

}  // namespace engine
