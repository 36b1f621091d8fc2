#pragma once
// One game of a pin circle level on the frame clock, without drawing: the pins on the circle
// (start pins first, then the landed ones) with their rotations, the queue, the sense and
// speed of rotation and the countdown. The screen calls `shoot` for a tap in a frame's input
// and `advanceFrame` once a frame after that; the flight then ends the same frame the
// screen's flight action does, and the rotation, speed-check and countdown timers tick as
// the engine's timers would, in that order. Copies are independent, so the bot can look
// ahead on one.
//
// Rotations are in degrees, clockwise positive, 0 pointing down at the landing place.

#include <vector>

#include "games/pin/rules/PinClock.h"
#include "games/pin/rules/PinLevel.h"

namespace pin {

enum class PinPhase { Playing, Won, Lost };
enum class PinLoss { None, Collision, Countdown };

// What a frame did, for the screen to show.
struct PinFrame {
    bool landed = false;  // the pin in flight reached the circle
    int rotationTicks = 0;
    bool countdownTicked = false;
    bool ended = false;  // won or lost in this frame
};

class PinPlay {
  public:
    static constexpr double kTimerDelay = 0.5;
    static constexpr double kSpeedCheckSeconds = 0.1;
    static constexpr double kCountdownSeconds = 1;
    static constexpr int kTicksPerTurn = 3600;

    explicit PinPlay(const PinLevel& level);

    const PinLevel& level() const { return level_; }

    // A tap: shoots the next queued pin unless the game is over, a pin is in flight or the
    // queue is empty. Flips the sense of rotation on the flipping types.
    bool shoot();
    bool canShoot() const;
    void advanceFrame(double dt, PinFrame* out = nullptr);

    PinPhase phase() const { return phase_; }
    PinLoss loss() const { return loss_; }
    bool over() const { return phase_ != PinPhase::Playing; }
    // The rotations of the pins on the circle, start pins first, then in landing order.
    const std::vector<float>& circle() const { return circle_; }
    int direction() const { return direction_; }
    float turnSeconds() const { return turnSeconds_; }
    int countdown() const { return countdown_; }
    int shotIndex() const { return shotIndex_; }
    bool ready() const { return ready_; }
    bool inFlight() const { return flying_; }
    // Queue pins that were still waiting when a collision lost the game; they join the
    // circle (for the loss animation) after `circle()`'s pins at the time of the collision.
    int collisionIndex() const { return collisionIndex_; }
    // How far the pin nearest to the landing place was at the last landing, in degrees.
    float lastClearance() const { return lastClearance_; }
    double rotationInterval() const { return rotationTimer_.interval(); }

    // The collision test of a landing: some pin within 8.5 degrees of the landing place.
    static bool hits(float rotation);
    // Degrees from `rotation` to the landing place, 0 .. 180.
    static float clearance(float rotation);

  private:
    void land();
    void rotateTick();
    void speedCheck();
    void countdownTick();
    void lose(PinLoss why);
    void win();
    void stopTimers();

    PinLevel level_;
    std::vector<float> circle_;
    int direction_ = 1;
    int countdown_ = 0;
    int shotIndex_ = -1;
    float turnSeconds_ = 0;
    bool ready_ = true;
    bool flying_ = false;
    bool flightFresh_ = false;  // shot this frame: the flight starts advancing next frame
    double flightElapsed_ = 0;
    int collisionIndex_ = -1;
    float lastClearance_ = 180;
    PinPhase phase_ = PinPhase::Playing;
    PinLoss loss_ = PinLoss::None;
    PinTimer rotationTimer_;
    PinTimer speedTimer_;
    PinTimer countdownTimer_;
    PinFrame* frame_ = nullptr;
};

}  // namespace pin
