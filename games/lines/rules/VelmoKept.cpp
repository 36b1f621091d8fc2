/*
 * Converts boards, troughs and progress between the kept number lists and the rules' own types.
 * Storing copies the values as they are; restoring filters each colour through readColour and
 * clamps the progress, so damaged numbers come out in range. Lists may be shorter than expected:
 * only elements that are present are read, and the rest keep their empty default.
 */
#include "games/lines/rules/VelmoKept.h"

#include <algorithm>

#include "data/LinesLevels.h"

namespace lines {

namespace {

// With 5 colours in play, a stored 6 or 0 becomes empty and is counted, while -1 becomes empty
// uncounted.
int readColour(int32_t value, int colours, int* repaired) {
    if (value >= 1 && value <= colours) return value;
    if (value != kEmpty && repaired != nullptr) ++*repaired;
    return kEmpty;
}

}  // namespace

VelmoStoredBoard storeBoard(const VelmoGrid& grid) {
    VelmoStoredBoard stored{};
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) stored[storedIndex({x, y})] = grid.colourAt({x, y});
    }
    return stored;
}

VelmoStoredTrough storeTrough(const VelmoTrough& trough) {
    return {trough[0], trough[1], trough[2]};
}

VelmoGrid restoreBoard(std::span<const int32_t> stored, int colours, int* repaired) {
    VelmoGrid grid;
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) {
            const auto index = static_cast<size_t>(storedIndex({x, y}));
            if (index < stored.size()) {
                grid.set({x, y}, readColour(stored[index], colours, repaired));
            }
        }
    }
    return grid;
}

VelmoTrough restoreTrough(std::span<const int32_t> stored, int colours, int* repaired) {
    VelmoTrough trough{kEmpty, kEmpty, kEmpty};
    for (size_t k = 0; k < trough.size() && k < stored.size(); ++k) {
        trough[k] = readColour(stored[k], colours, repaired);
    }
    return trough;
}

VelmoGrid presetGrid(int levelIndex) {
    VelmoGrid grid;
    if (levelIndex < 0 || levelIndex >= kLevelCount) return grid;
    for (int x = 0; x < kBoardSize; ++x) {
        // The level table runs column by column, unlike a kept board: x 2, y 3 is element 21 here
        // but 29 there.
        for (int y = 0; y < kBoardSize; ++y) grid.set({x, y}, kLevelSet[levelIndex][x * 9 + y]);
    }
    return grid;
}

VelmoProgress restoreProgress(std::span<const int32_t> lineLevel, std::span<const int32_t> lineStar,
                              int lineTotalStar) {
    VelmoProgress progress;
    for (size_t s = 0; s < progress.openLevel.size() && s < lineLevel.size(); ++s) {
        progress.openLevel[s] = std::clamp<int>(lineLevel[s], -1, kLevelsPerScene - 1);
    }
    for (size_t i = 0; i < progress.stars.size() && i < lineStar.size(); ++i) {
        progress.stars[i] = std::clamp<int>(lineStar[i], 0, 3);
    }
    // The total is taken as kept, not summed again from the stars.
    progress.totalStars = std::max(lineTotalStar, 0);
    return progress;
}

}  // namespace lines
