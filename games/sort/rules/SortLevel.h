#pragma once
// The ball sort level in play, read from the level tables. Header-only, so that the library
// (which the level generator links) does not depend on the tables the generator writes.

#include <algorithm>
#include <vector>

#include "data/SortLevels.h"
#include "games/sort/rules/SortBoard.h"
#include "games/sort/rules/SortLevelRules.h"

namespace sort {

inline constexpr int kSortTableLevels = 500;  // rows of the tables, every one a level

// A stored level outside the tables (a damaged or edited store, or the 500 that a win at 499
// would give) is brought into range, so the tables are never read past either end.
inline int clampSortLevel(int level) {
    return std::clamp(level, 0, kSortTableLevels - 1);
}

// The level after a win: one more, up to the last level of the tables, which is then played
// again (the stored level never leaves the tables).
inline int nextSortLevel(int level) {
    return std::min(clampSortLevel(level) + 1, kSortTableLevels - 1);
}

inline int sortBoxCount(int level) {
    return kBoxNumber[clampSortLevel(level)];
}

// The start of `level` (brought into range): one box per box of the level, balls bottom first.
inline SortBoard sortLevelBoard(int level) {
    static constexpr const std::int32_t* kTypes[kTableBoxes] = {kType1, kType2,  kType3,  kType4,
                                                                kType5, kType6,  kType7,  kType8,
                                                                kType9, kType10, kType11, kType12};
    level = clampSortLevel(level);
    const int count = std::clamp(static_cast<int>(kBoxNumber[level]), 0, kMaxBoxes);
    std::vector<std::vector<int>> boxes(static_cast<size_t>(count));
    for (int box = 0; box < std::min(count, kTableBoxes); ++box) {
        for (int place = 0; place < kBoxCapacity; ++place) {
            const int colour = kTypes[box][level * kBoxCapacity + place];
            if (colour != 0) boxes[box].push_back(colour);
        }
    }
    return SortBoard(std::move(boxes));
}

}  // namespace sort
