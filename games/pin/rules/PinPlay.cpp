/*
 * Plays one level frame by frame: a shot starts a flight, and advanceFrame first moves that flight
 * and then runs the rotation, speed-check and countdown timers. A landing is judged against the
 * rotations in circle_, which rotateTick keeps turning, while speedCheck reads the first of them
 * to set the pace and the direction. A win or a loss stops the timers, and phase_ then refuses
 * further shots.
 */
#include "games/pin/rules/PinPlay.h"

#include <algorithm>
#include <cmath>

namespace pin {
namespace {

// Summed frame times can fall a hair short: six frames of 1/60 s stay just under the float 0.1,
// and without this margin the flight would last one frame more.
constexpr double kReachedWithin = 1e-6;  // as the engine's actions reach their end
constexpr float kTickDegrees = -0.1f;

}  // namespace

PinPlay::PinPlay(const PinLevel& level)
    : level_(level),
      direction_(level.direction),
      countdown_(level.time),
      turnSeconds_(level.time1) {
    const int starts = std::clamp(level.count2, 0, kPinQueuePlaces);
    circle_.reserve(static_cast<size_t>(starts + std::max(0, level.count1)));
    // Start pins are laid out ahead in the sense of rotation: direction +1 and 30 degrees give 0,
    // -30, -60, and ticks then lower the angles further.
    for (int i = 0; i < starts; ++i)
        circle_.push_back(-level.rotation * static_cast<float>(direction_) * static_cast<float>(i));
    rotationTimer_.start(static_cast<double>(turnSeconds_) / kTicksPerTurn, kTimerDelay);
    if (pinChecksSpeed(level.type)) speedTimer_.start(kSpeedCheckSeconds, kTimerDelay);
    if (pinCountsDown(level.type)) countdownTimer_.start(kCountdownSeconds, kTimerDelay);
}

bool PinPlay::canShoot() const {
    return phase_ == PinPhase::Playing && ready_ && shotIndex_ < level_.count1 - 1;
}

bool PinPlay::shoot() {
    if (!canShoot()) return false;
    ready_ = false;
    ++shotIndex_;
    flying_ = true;
    flightFresh_ = true;
    flightElapsed_ = 0;
    if (pinFlipsAtShot(level_.type)) direction_ = -direction_;
    return true;
}

void PinPlay::advanceFrame(double dt, PinFrame* out) {
    PinFrame local;
    // The helpers report through frame_, which is valid only during this call; it may point at the
    // local, so it is cleared at the end.
    frame_ = out ? out : &local;
    *frame_ = PinFrame{};
    const bool wasOver = over();
    // The flight runs in the frame's action pass, before the timers.
    if (flying_) {
        if (flightFresh_) {
            flightFresh_ = false;
        } else {
            flightElapsed_ += dt;
            if (flightElapsed_ + kReachedWithin >= level_.speed) land();
        }
    }
    // The timers, in the order they were started.
    if (rotationTimer_.running()) {
        rotationTimer_.gather(dt);
        while (rotationTimer_.running() && rotationTimer_.take()) rotateTick();
    }
    if (speedTimer_.running()) {
        speedTimer_.gather(dt);
        while (speedTimer_.running() && speedTimer_.take()) speedCheck();
    }
    if (countdownTimer_.running()) {
        countdownTimer_.gather(dt);
        while (countdownTimer_.running() && countdownTimer_.take()) countdownTick();
    }
    frame_->ended = !wasOver && over();
    frame_ = nullptr;
}

bool PinPlay::hits(float rotation) {
    const float r = std::fabs(rotation);
    return r < kPinHitDegrees || (r > 360 - kPinHitDegrees && r <= 360);
}

float PinPlay::clearance(float rotation) {
    const float r = std::fmod(std::fabs(rotation), 360.0f);
    return std::min(r, 360 - r);
}

void PinPlay::land() {
    flying_ = false;
    if (frame_) frame_->landed = true;
    if (over()) return;  // lost by the countdown on the way: the pin decides nothing
    lastClearance_ = 180;
    bool hit = false;
    // The loop goes on after a hit so that lastClearance_ covers the whole circle.
    for (float r : circle_) {
        lastClearance_ = std::min(lastClearance_, clearance(r));
        if (hits(r)) hit = true;
    }
    if (hit) {
        collisionIndex_ = shotIndex_;
        lose(PinLoss::Collision);
        return;
    }
    // Set before win(), which takes it back when this was the last pin.
    ready_ = true;
    circle_.push_back(0);
    if (static_cast<int>(circle_.size()) >= level_.count1 + level_.count2) win();
}

void PinPlay::rotateTick() {
    if (frame_) ++frame_->rotationTicks;
    const float step = static_cast<float>(direction_) * kTickDegrees;
    for (float& r : circle_) {
        r += step;
        // Keeps rotations inside -360 .. 360, as hits() expects: -359.95 would step to -360.05 and
        // becomes 0.
        if (std::fabs(r) >= 360) r = 0;
    }
}

void PinPlay::speedCheck() {
    // Bands follow the first pin, so a circle without start pins keeps its pace until one has
    // landed.
    if (circle_.empty()) return;
    const int band = pinBand(circle_.front(), level_.rotation);
    turnSeconds_ = pinIsSlowBand(band, level_.changeSpeed) ? level_.time2 : level_.time1;
    rotationTimer_.setInterval(static_cast<double>(turnSeconds_) / kTicksPerTurn);
    if (pinSwings(level_.type) && pinIsSwingBand(band, level_.changeDirection))
        direction_ = -direction_;
}

void PinPlay::countdownTick() {
    --countdown_;
    if (frame_) frame_->countdownTicked = true;
    if (countdown_ != 0) return;
    countdownTimer_.stop();
    // A pin still in flight is not in circle_ yet, so it does not save the game.
    if (static_cast<int>(circle_.size()) < level_.count1 + level_.count2) lose(PinLoss::Countdown);
}

void PinPlay::lose(PinLoss why) {
    phase_ = PinPhase::Lost;
    loss_ = why;
    ready_ = false;
    stopTimers();
}

void PinPlay::win() {
    phase_ = PinPhase::Won;
    ready_ = false;
    stopTimers();
}

void PinPlay::stopTimers() {
    rotationTimer_.stop();
    speedTimer_.stop();
    countdownTimer_.stop();
}

}  // namespace pin
