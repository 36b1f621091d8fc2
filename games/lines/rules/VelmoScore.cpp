/*
 * Keeps a running score and pulls the high score up with it, so after a record each further gain
 * reports true again.
 */
#include "games/lines/rules/VelmoScore.h"

namespace lines {

bool VelmoClassicScore::add(int points) {
    score_ += points;
    if (score_ <= high_) return false;
    high_ = score_;
    return true;
}

std::ostream& operator<<(std::ostream& out, const VelmoClassicScore& score) {
    return out << "score " << score.score() << " high " << score.high();
}

}  // namespace lines
