/*
 * Turns vertical speed into a nose angle and steps the bird's height.
 */
#include "games/flight/rules/FlightMotion.h"

#include <algorithm>

namespace flight {

float birdRotation(double verticalSpeed) {
    // A speed of -300 gives 0, a level nose; from -150 upward the angle holds at 30.
    const double angle = std::clamp(verticalSpeed * 0.2 + 60, -90.0, 30.0);
    return static_cast<float>(-angle);
}

void BirdMotion::step(float dt) {
    if (gravity) vy += kGravity * dt;
    y += vy * dt;
}

std::ostream& operator<<(std::ostream& out, const BirdMotion& motion) {
    return out << "{y " << motion.y << ", vy " << motion.vy
               << (motion.gravity ? ", gravity}" : ", no gravity}");
}

}  // namespace flight
