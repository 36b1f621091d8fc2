#pragma once
// Best results: the lowest winning seconds of each preset (0 = none yet) and the number of
// custom wins, and the loss count's interstitial rule.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace mine {

using MineBest = std::array<std::int32_t, 4>;

// What a win writes to the settings store at once (also when the value did not change).
struct MineWinRecord {
    std::int32_t level = 0;
    std::int32_t value = 0;
    std::string key;  // "mineBestKey%d" of the level
    bool operator==(const MineWinRecord&) const = default;
};

// Records a win of `seconds` on the board built with `level`: a preset keeps the lower time
// (0 counts as no time yet), the custom board counts one more win.
MineWinRecord recordWin(std::int32_t level, std::int32_t seconds, MineBest& best);

std::string bestKey(std::int32_t level);

// Whether the statistics show a value for this entry; otherwise "--".
bool hasResult(std::int32_t level, std::int32_t value);

// Every third loss of the run shows an interstitial; `losses` is the count after this loss.
bool lossShowsInterstitial(std::int32_t losses);

std::ostream& operator<<(std::ostream& out, const MineWinRecord& record);

}  // namespace mine
