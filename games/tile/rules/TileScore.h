#pragma once
// Score, combo and the game clock of one level. A clear within five clock ticks of the
// previous one continues the combo and is worth 30 more.

#include <iosfwd>

namespace tile {

struct TileClear {
    int points = 0;
    int combo = 0;       // clears in the combo, this one included
    int soundIndex = 0;  // "tile_clear%d.mp3": 1 for the first clear of a combo, at most 10
    bool operator==(const TileClear&) const = default;
};

class TileScore {
  public:
    static constexpr int kComboWindow = 5;

    int score() const { return score_; }
    int combo() const { return combo_; }
    int comboTimer() const { return comboTimer_; }
    int elapsed() const { return elapsed_; }

    TileClear scoreClear();
    // One second of the game clock.
    void tick();

    bool operator==(const TileScore&) const = default;

  private:
    int score_ = 0;
    int combo_ = 0;
    int comboTimer_ = 0;
    int elapsed_ = 0;
};

std::ostream& operator<<(std::ostream& out, const TileScore& score);

}  // namespace tile
