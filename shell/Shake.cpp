/*
 * Shakes a node by setting it each update at a random offset from where it stood on start. The
 * offset shrinks as time runs out, and stopping puts the node back, so other movement of the node
 * meanwhile is overwritten.
 */
#include "shell/Shake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/system/Random.h"

namespace shell {

engine::Strong<Shake> Shake::create(float duration, float strength) {
    return createWithStrength(duration, strength, strength);
}

engine::Strong<Shake> Shake::createWithStrength(float duration, float strengthX, float strengthY) {
    auto shake = engine::makeStrong<Shake>(duration);
    if (!shake->initWithDuration(duration, strengthX, strengthY)) return nullptr;
    return shake;
}

bool Shake::initWithDuration(float duration, float strengthX, float strengthY) {
    // Written as a negation so that NaN, which fails every comparison, is refused along with
    // negative values.
    if (!(duration >= 0) || !std::isfinite(duration)) return false;
    this->strengthX = strengthX;
    this->strengthY = strengthY;
    return true;
}

float Shake::rangeRand(float low, float high) {
    const double r = engine::random::rand() * std::ldexp(1.0, -31);
    return low + (high - low) * float(r);
}

void Shake::onStart(engine::Node& node) {
    initialPosition = node.position();
}

void Shake::onUpdate(double) {
    const double length = duration();
    // Falls from 1 to 0: 0.5 s into a 2 s shake it is 0.75. A zero length skips the division.
    const float left = length > 0 ? float(std::max(0.0, (length - elapsed()) / length)) : 0.0f;
    const float dx = left * rangeRand(-strengthX, strengthY);
    const float dy = left * rangeRand(-strengthX, strengthY);
    if (engine::Node* node = target()) node->setPosition(initialPosition + engine::Vec2{dx, dy});
}

void Shake::onStop() {
    if (engine::Node* node = target()) node->setPosition(initialPosition);
}

}  // namespace shell
