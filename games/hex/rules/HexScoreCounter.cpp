#include "games/hex/rules/HexScoreCounter.h"

namespace hex {

int32_t HexScoreCounter::award(int32_t points) {
    if (points > 0) owed_ += points;
    return owed_;
}

bool HexScoreCounter::tick() {
    if (owed_ <= 0) return false;
    --owed_;
    ++score_;
    if (score_ > high_) high_ = score_;
    return true;
}

void HexScoreCounter::settle() {
    while (tick()) {
    }
}

std::ostream& operator<<(std::ostream& out, const HexScoreCounter& counter) {
    return out << "score " << counter.score() << " high " << counter.high() << " owed "
               << counter.owed();
}

}  // namespace hex
