#pragma once
// Tap and long-press recognition on the board for one touch at a time. The screen feeds it
// the touch (which cell is under the finger, whether the point is in the playable band of
// the screen) and runs the one-shot 0.5 s timer it asks for.
//
// Only the cell the touch began on may report a tap or a long press, and an ended or
// cancelled touch always disarms the timer, so a touch that drifts off its cell or ends
// outside the band never turns into a late long press after the finger is up.

#include <cstdint>

namespace mine {

inline constexpr float kMineLongPressSeconds = 0.5f;
// Farther than this along x or y from the start and the touch is a drag, not a tap.
inline constexpr float kMineMoveSlop = 6.0f;

class MineTouch {
  public:
    // `cell` is the index under the touch, -1 for none. Returns true when the long-press
    // timer is to start.
    bool began(std::int32_t cell, bool inBand, float x, float y);
    // Returns true when a pending timer is to be cancelled.
    bool moved(float x, float y);
    // The timer fired: the cell to long-press, or -1.
    std::int32_t timerFired();
    // The cell to tap, or -1. Any pending timer is to be cancelled.
    std::int32_t ended(std::int32_t cell, bool inBand);
    void cancelled();

    bool timerPending() const { return timerPending_; }
    std::int32_t candidate() const { return candidate_; }

  private:
    std::int32_t candidate_ = -1;
    bool timerPending_ = false;
    bool isMoved_ = false;
    std::int32_t pressCount_ = 0;
    float startX_ = 0;
    float startY_ = 0;
};

}  // namespace mine
