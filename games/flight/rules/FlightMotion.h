#pragma once
// How the bird moves: the physics world's gravity pulls it down, a flap sets its vertical
// speed, and its nose follows that speed. `BirdMotion` steps exactly as the physics world
// steps a dynamic body (v += g·dt, then y += v·dt, in single precision), so a planner can
// foresee the bird's height frame by frame.

#include <cstdint>
#include <ostream>

namespace flight {

// Design units per second squared, and per second.
inline constexpr float kGravity = -900;
inline constexpr float kFlapSpeed = 420;
// The bird is drawn at 4 times its picture; its hit circle has a radius of 15 picture units.
inline constexpr float kBirdScale = 4;
inline constexpr float kBirdRadius = 15;
inline constexpr float kBirdHitRadius = kBirdScale * kBirdRadius;

enum GameState : int32_t {
    kGameReady = 1,    // before the first tap: the bird hovers, gravity off
    kGamePlaying = 2,  // gravity on, taps flap, pipes scroll
    kGameOver = 3,     // after the first contact
};

// The bird's nose angle for a vertical speed, in the platform's degrees (clockwise): rising
// tilts it up by at most 30 degrees, a fall of 750 units a second or faster points it down.
float birdRotation(double verticalSpeed);

struct BirdMotion {
    float y = 0;
    float vy = 0;
    bool gravity = false;

    // A tap while playing: the speed is set, not added to.
    void flap() { vy = kFlapSpeed; }
    // One step of the physics world.
    void step(float dt);

    bool operator==(const BirdMotion&) const = default;
};

std::ostream& operator<<(std::ostream& out, const BirdMotion& motion);

}  // namespace flight
