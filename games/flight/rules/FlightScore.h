#pragma once
// What a finished bird game earns: the medal for its score, the best score kept only when it
// is beaten, the interstitial cadence, and the bird colour chosen for each new game.

#include <cstdint>
#include <ostream>
#include <string>

namespace flight {

// -1: no medal (no point scored); 0 .. 3 for the frames "medals_0" .. "medals_3".
int medalFor(int score);
// The medal's frame name, empty when there is none.
std::string medalFrameName(int score);

// The end of one game as the end panel shows it.
struct GameEnd {
    int32_t finalScore = 0;
    int32_t bestScore = 0;  // the larger of the final score and the best before the game
    bool isNewRecord = false;

    bool operator==(const GameEnd&) const = default;
};
GameEnd gameEndFor(int32_t score, int32_t oldBest);

// The best score to keep after a game: the score only when it beats the stored best.
inline int32_t bestAfter(int32_t score, int32_t storedBest) {
    return score > storedBest ? score : storedBest;
}

// Whether this game's end shows an interstitial: a game of fewer than 6 points counts, and
// every second one counted shows one; a game of 6 or more clears the count and shows one.
bool countGameForInterstitial(int32_t& overCount, int32_t finalScore);
inline constexpr int32_t kScoreForSureInterstitial = 6;

// The bird's colour across the games of a run: the first game picks one, the second keeps
// it, every later game picks again.
struct BirdColourFlags {
    int32_t flags = 3;
    // Called once for each new game; true when that game picks a new colour.
    bool nextGamePicks();

    bool operator==(const BirdColourFlags&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GameEnd& end);

}  // namespace flight
