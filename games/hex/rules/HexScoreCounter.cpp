#include "games/hex/rules/HexScoreCounter.h"

#include <algorithm>
#include <limits>

#include "engine/base/Saturating.h"

namespace hex {

namespace {
constexpr int32_t kMaxScore = std::numeric_limits<int32_t>::max();
}  // namespace

HexScoreCounter::HexScoreCounter(int32_t score, int32_t high)
    : score_(std::max(score, 0)), high_(std::max(high, 0)) {}

int32_t HexScoreCounter::award(int32_t points) {
    // A score at the top of its range takes no more: nothing is owed that cannot be counted.
    if (points > 0) owed_ = std::min(engine::saturatingAdd(owed_, points), kMaxScore - score_);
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
    if (owed_ <= 0) return;
    score_ += owed_;  // award() keeps score + owed within range
    owed_ = 0;
    high_ = std::max(high_, score_);
}

std::ostream& operator<<(std::ostream& out, const HexScoreCounter& counter) {
    return out << "score " << counter.score() << " high " << counter.high() << " owed "
               << counter.owed();
}

}  // namespace hex
