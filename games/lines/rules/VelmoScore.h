#pragma once
// The classic game's score and the high score of its difficulty.

#include <ostream>

namespace lines {

class VelmoClassicScore {
  public:
    VelmoClassicScore(int score, int high) : score_(score), high_(high) {}

    // Adds the points of a clearing or hammer blow; true when that set a new high score (only
    // a score above the old high replaces it).
    bool add(int points);

    int score() const { return score_; }
    int high() const { return high_; }
    bool operator==(const VelmoClassicScore&) const = default;

  private:
    int score_;
    int high_;
};
std::ostream& operator<<(std::ostream& out, const VelmoClassicScore& score);

}  // namespace lines
