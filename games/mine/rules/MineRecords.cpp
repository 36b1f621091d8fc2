/*
 * Turns a win into the new entry of the caller's result array and the record to store, and holds
 * the tests for showing a value and for the interstitial. The array is changed in place, and the
 * returned record carries the entry as it stands afterwards.
 */
#include "games/mine/rules/MineRecords.h"

#include <ostream>

#include "games/mine/rules/MineCustom.h"

namespace mine {

std::string bestKey(std::int32_t level) {
    return "mineBestKey" + std::to_string(level);
}

MineWinRecord recordWin(std::int32_t level, std::int32_t seconds, MineBest& best) {
    level = sanitizedLevel(level);
    // The level was sanitized first because it indexes the array here. For a preset holding 0, a
    // win in 90 stores 90, a later 75 replaces it and an 80 after that leaves 75.
    auto& entry = best[static_cast<std::size_t>(level)];
    if (level == kCustomLevel)
        ++entry;
    else if (entry == 0 || seconds < entry)
        entry = seconds;
    return {level, entry, bestKey(level)};
}

bool hasResult(std::int32_t level, std::int32_t value) {
    return level == kCustomLevel ? value >= 1 : value != 0;
}

bool lossShowsInterstitial(std::int32_t losses) {
    return losses > 0 && losses % 3 == 0;
}

std::ostream& operator<<(std::ostream& out, const MineWinRecord& record) {
    return out << "{level " << record.level << " value " << record.value << " key " << record.key
               << "}";
}

}  // namespace mine
