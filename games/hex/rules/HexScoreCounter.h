#pragma once
// The score and high score, counted up one point at a time after each award.

#include <cstdint>
#include <ostream>

namespace hex {

// Awards do not reach the score at once: the screen ticks them in over about half a second.
// The points still to count are kept as one total, so an award made while an earlier one is
// still counting adds to it and both reach the score in full; the screen re-schedules its
// single tick timer with owed() ticks, one every tickInterval(owed()) seconds.
class HexScoreCounter {
  public:
    static constexpr double kCountSeconds = 0.5;

    // A stored score below zero (a damaged store) counts as 0. Scores stop at the largest
    // int32_t: awards beyond it are not owed.
    HexScoreCounter(int32_t score, int32_t high);

    // Adds an award to the points owed and returns the new total owed.
    int32_t award(int32_t points);

    // Counts one owed point into the score, raising the high score once the score passes it.
    // Returns false, changing nothing, when nothing is owed.
    bool tick();

    // Counts every owed point at once, for a screen that ends before its count-up does.
    void settle();

    int32_t score() const { return score_; }
    int32_t high() const { return high_; }
    int32_t owed() const { return owed_; }

    static double tickInterval(int32_t owed) { return owed > 0 ? kCountSeconds / owed : 0.0; }

    bool operator==(const HexScoreCounter&) const = default;

  private:
    int32_t score_;
    int32_t high_;
    int32_t owed_ = 0;
};

std::ostream& operator<<(std::ostream& out, const HexScoreCounter& counter);

}  // namespace hex
