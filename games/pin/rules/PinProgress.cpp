/*
 * Works out what follows a finished game and reads the level number a player types. The functions
 * are pure: stored values come in as arguments, and the caller keeps the results.
 */
#include "games/pin/rules/PinProgress.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "games/pin/rules/PinLevel.h"

namespace pin {

int clampPinLevel(int level) {
    return std::clamp(level, 1, kPinLevelCount);
}

PinWin pinWin(int level, int maxLevel) {
    level = clampPinLevel(level);
    // Winning 12 with 12 as the highest gives 13 for both; winning 300 leads to level 1 and leaves
    // a highest level of 300 alone.
    const int next = level + 1 > kPinLevelCount ? 1 : level + 1;
    return {next, std::max(clampPinLevel(maxLevel), next), level};
}

const char* pinLogoFrame(int result) {
    if (result == kPinResultLost) return "pin_fail.png";
    if (result == kPinResultWon) return "pin_success.png";
    return "pin_logo.png";
}

bool pinShowsInterstitial(int result, int playCount) {
    return (result == kPinResultLost || result == kPinResultWon) && playCount > 0 &&
           playCount % 4 == 0;
}

int pinEnteredNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value at INT_MAX + 1 keeps long digit strings from overflowing and still
        // lets a minus sign reach INT_MIN. Text without a leading number gives 0, which
        // pinEntryOpens refuses.
        if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool pinEntryTooHigh(std::string_view text, int maxLevel) {
    return pinEnteredNumber(text) > maxLevel;
}

bool pinEntryOpens(int enteredLevel, int maxLevel) {
    return enteredLevel >= 1 && enteredLevel <= std::min(maxLevel, kPinLevelCount);
}

}  // namespace pin
