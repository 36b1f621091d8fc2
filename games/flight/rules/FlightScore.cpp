/*
 * Works out medals, the end result, the interstitial cadence and colour picks from plain numbers;
 * the two counters are changed in place by each call.
 */
#include "games/flight/rules/FlightScore.h"

namespace flight {

int medalFor(int score) {
    if (score <= 0) return -1;
    if (score < 20) return 0;
    if (score < 30) return 1;
    if (score < 50) return 2;
    return 3;
}

std::string medalFrameName(int score) {
    const int medal = medalFor(score);
    return medal < 0 ? std::string() : "medals_" + std::to_string(medal);
}

GameEnd gameEndFor(int32_t score, int32_t oldBest) {
    return {score, bestAfter(score, oldBest), score > oldBest};
}

bool countGameForInterstitial(int32_t& overCount, int32_t finalScore) {
    // From a count of 1, a score of 5 makes it 2 and returns true; another makes it 3 and returns
    // false.
    if (finalScore < kScoreForSureInterstitial) {
        ++overCount;
        return overCount % 2 == 0;
    }
    overCount = 0;
    return true;
}

bool BirdColourFlags::nextGamePicks() {
    // From 3, the first call leaves 2 and returns true, the second leaves 0 and returns false, and
    // later calls find 0 and return true.
    if (flags & 1) {
        flags &= 2;
        return true;
    }
    if (flags & 2) {
        flags = 0;
        return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const GameEnd& end) {
    return out << "{score " << end.finalScore << ", best " << end.bestScore
               << (end.isNewRecord ? ", new record}" : "}");
}

}  // namespace flight
