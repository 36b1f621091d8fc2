#pragma once
// The pin circle game's bookkeeping around a game: the level after a win and the score it
// posts, a stored level brought into the tables, what the title screen shows for the last
// result, and the level entry's reading of the typed number.

#include <string_view>

namespace pin {

// Outcomes kept in the model's `pinResult`.
inline constexpr int kPinResultNone = 0;
inline constexpr int kPinResultHome = 1;
inline constexpr int kPinResultLost = 2;
inline constexpr int kPinResultWon = 3;

// A stored level outside 1 .. 300 (a damaged or edited store) is read as the nearest level.
int clampPinLevel(int level);

struct PinWin {
    int nextLevel;    // the level to play next: one more, level 1 after the last
    int maxLevel;     // the highest level reached
    int postedScore;  // the level just won
};
// After winning `level` with `maxLevel` the highest reached so far. The score posted is the
// level won, also for the last level (whose next level wraps to 1).
PinWin pinWin(int level, int maxLevel);

// The logo frame the title screen shows after a game with result `result`.
const char* pinLogoFrame(int result);
// The title screen asks for an interstitial after every fourth game, on its return from one.
bool pinShowsInterstitial(int result, int playCount);

// The level entry: the typed text's leading number (as `atoi` reads it), whether it is shown
// in red (beyond the highest level reached), and whether a confirmed number opens a level.
int pinEnteredNumber(std::string_view text);
bool pinEntryTooHigh(std::string_view text, int maxLevel);
bool pinEntryOpens(int enteredLevel, int maxLevel);

}  // namespace pin
