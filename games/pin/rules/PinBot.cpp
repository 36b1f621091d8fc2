/*
 * Plays levels by looking ahead. Before a frame that allows a shot, pinShotLandsWell plays a copy
 * of the game through the flight and judges the landing; playPinLevel then shoots in the real game
 * or waits. playPinLevelWithin starts the level afresh for each margin until one wins.
 */
#include "games/pin/rules/PinBot.h"

#include <algorithm>
#include <cmath>

#include "games/pin/rules/PinPlay.h"

namespace pin {
namespace {

// Rotations are sums of tenths of a degree in single precision: a gap of 10 may read 9.99998.
constexpr float kSlack = 0.02f;

// Queue pins the circle still has room for, `spacing` apart from every pin on it.
int roomLeft(const std::vector<float>& circle, float spacing) {
    // An empty circle has no neighbours to keep clear of: 360 / 10 gives 36 pins.
    if (circle.empty()) return static_cast<int>(360 / spacing + kSlack);
    std::vector<float> at;
    at.reserve(circle.size());
    for (float r : circle) {
        // fmod keeps the sign, so -30 has to be moved up to 330.
        const float a = std::fmod(r, 360.0f);
        at.push_back(a < 0 ? a + 360 : a);
    }
    std::sort(at.begin(), at.end());
    int room = 0;
    for (size_t i = 0; i < at.size(); ++i) {
        // The last gap wraps past zero: pins at 20 and 350 leave 30 between them, room for 30 / 10
        // - 1 = 2 more.
        const float gap = i + 1 < at.size() ? at[i + 1] - at[i] : at.front() + 360 - at[i];
        room += std::max(0, static_cast<int>(gap / spacing + kSlack) - 1);
    }
    return room;
}

}  // namespace

bool pinShotLandsWell(const PinPlay& play, float margin) {
    // The flight is played on a copy, so asking never changes the real game.
    PinPlay ahead = play;
    if (!ahead.shoot()) return false;
    while (ahead.inFlight() && !ahead.over()) ahead.advanceFrame(kPinFrameSeconds);
    if (ahead.phase() == PinPhase::Lost) return false;
    if (ahead.lastClearance() + kSlack < margin) return false;
    if (ahead.phase() == PinPhase::Won) return true;
    const int left = ahead.level().count1 - ahead.shotIndex() - 1;
    return roomLeft(ahead.circle(), margin) >= left;
}

PinBotRun playPinLevel(const PinLevel& level, float margin, int frameLimit) {
    PinBotRun run;
    PinPlay play(level);
    // A circle that has turned this often without offering a good landing never will.
    const float slowest = std::max(level.time1, level.time2);
    // Turn times in seconds become frames: 5 seconds a turn gives 4 * 5 * 60 = 1200.
    const int patience = static_cast<int>(kPinBotPatienceTurns * slowest / kPinFrameSeconds);
    int lastShot = 0;
    for (int frame = 0; frame < frameLimit && !play.over(); ++frame) {
        if (play.canShoot()) {
            if (pinShotLandsWell(play, margin)) {
                play.shoot();
                run.shotFrames.push_back(frame);
                lastShot = frame;
            } else if (frame - lastShot > patience) {
                break;
            }
        }
        const bool flying = play.inFlight();
        play.advanceFrame(kPinFrameSeconds);
        // A pin has landed when it was in flight before the frame and is not after it.
        if (flying && !play.inFlight() && play.phase() != PinPhase::Lost)
            run.narrowest = std::min(run.narrowest, play.lastClearance());
        run.frames = frame + 1;
    }
    run.won = play.phase() == PinPhase::Won;
    return run;
}

PinBotRun playPinLevelWithin(const PinLevel& level, const std::vector<float>& margins,
                             int frameLimit) {
    PinBotRun run;
    for (float margin : margins) {
        run = playPinLevel(level, margin, frameLimit);
        if (run.won) break;
    }
    // If no margin wins, this is the run of the last one tried.
    return run;
}

}  // namespace pin
