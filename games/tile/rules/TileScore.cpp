#include "games/tile/rules/TileScore.h"

#include <algorithm>
#include <ostream>

namespace tile {

TileClear TileScore::scoreClear() {
    const int before = combo_;
    TileClear clear{15 + 30 * before, before + 1, std::min(before + 1, 10)};
    score_ += clear.points;
    combo_ = before + 1;
    comboTimer_ = kComboWindow;
    return clear;
}

void TileScore::tick() {
    ++elapsed_;
    // Only the tick that reaches 0 ends the combo; below it the timer runs on harmlessly.
    if (--comboTimer_ == 0) combo_ = 0;
}

std::ostream& operator<<(std::ostream& out, const TileScore& score) {
    return out << "score " << score.score() << " combo " << score.combo() << " timer "
               << score.comboTimer() << " elapsed " << score.elapsed();
}

}  // namespace tile
