#pragma once
// A player of pin circle levels that shoots through the game's own rules at 60 frames a
// second: before each frame it plays a copy of the game on through the flight of a pin shot
// now, and shoots when that pin would land clear of the others by the margin and leave room
// at that margin for the pins still queued. Used by the
// level generator to keep only winnable levels, by the tests and by the benchmark.

#include <vector>

#include "games/pin/rules/PinLevel.h"

namespace pin {

inline constexpr double kPinFrameSeconds = 1.0 / 60;
// Ten seconds past the longest countdown, and time for 36 pins on the slowest circle.
inline constexpr int kPinBotFrameLimit = 60 * 400;
// Full turns of the circle (at its slowest) the bot waits for a good landing before it gives
// the level up.
inline constexpr float kPinBotPatienceTurns = 4;

struct PinBotRun {
    bool won = false;
    std::vector<int> shotFrames;  // the frame (from 0, the first after set-up) of each shot
    int frames = 0;               // frames played until the game ended or the limit
    float narrowest = 180;        // the smallest clearance of a landing, in degrees
};

class PinPlay;

// The bot's choice for the coming frame: a pin shot in its input lands clear of the others by
// `margin` and leaves room at that margin for the pins still queued.
bool pinShotLandsWell(const PinPlay& play, float margin);

PinBotRun playPinLevel(const PinLevel& level, float margin = 10,
                       int frameLimit = kPinBotFrameLimit);

// The margins the bot tries in turn, widest first, until one wins: each is at least the
// collision distance.
PinBotRun playPinLevelWithin(const PinLevel& level, const std::vector<float>& margins,
                             int frameLimit = kPinBotFrameLimit);

// Ten degrees; and a hair under, for the last level, whose 36 pins on an empty circle fill it
// at exactly ten degrees, which single-precision rotations leave a few hundredths short.
inline const std::vector<float> kPinBotMargins = {10.0f, 9.9f};
inline PinBotRun winPinLevel(const PinLevel& level) {
    return playPinLevelWithin(level, kPinBotMargins);
}

}  // namespace pin
