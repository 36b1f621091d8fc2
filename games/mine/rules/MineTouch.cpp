/*
 * Follows one touch through candidate_, which is -1 when no cell can report. began sets the state
 * up, moved and timerFired can each use up the pending timer, and ended decides on the tap before
 * it clears the candidate.
 */
#include "games/mine/rules/MineTouch.h"

#include <cmath>

namespace mine {

bool MineTouch::began(std::int32_t cell, bool inBand, float x, float y) {
    // Every touch starts from a clean state, whatever the last one left behind.
    candidate_ = cell >= 0 && inBand ? cell : -1;
    isMoved_ = false;
    pressCount_ = 0;
    startX_ = x;
    startY_ = y;
    timerPending_ = candidate_ >= 0;
    return timerPending_;
}

bool MineTouch::moved(float x, float y) {
    if (candidate_ < 0) return false;
    if (std::fabs(x - startX_) <= kMineMoveSlop && std::fabs(y - startY_) <= kMineMoveSlop)
        return false;
    // Stays set until the next began, so sliding back to the start does not bring the tap back. An
    // offset of exactly 6 is not yet a move.
    isMoved_ = true;
    const bool wasPending = timerPending_;
    timerPending_ = false;
    return wasPending;
}

std::int32_t MineTouch::timerFired() {
    if (!timerPending_ || candidate_ < 0) return -1;
    timerPending_ = false;
    ++pressCount_;
    return candidate_;
}

std::int32_t MineTouch::ended(std::int32_t cell, bool inBand) {
    // A press that already fired has pressCount_ at 1, so lifting the finger afterwards does not
    // also tap.
    const bool isTap =
        candidate_ >= 0 && !isMoved_ && cell == candidate_ && inBand && pressCount_ <= 0;
    const std::int32_t tapped = isTap ? candidate_ : -1;
    // Clears candidate_, so the result has to be taken before this call.
    cancelled();
    return tapped;
}

void MineTouch::cancelled() {
    timerPending_ = false;
    candidate_ = -1;
}

}  // namespace mine
