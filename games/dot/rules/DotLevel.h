#pragma once
// The dot-linking level in play, read from the level tables. Header-only, so that the rules
// library (which the level generator links) does not depend on the tables it writes.

#include <algorithm>

#include "data/DotLevels.h"
#include "games/dot/rules/DotLevelSpec.h"

namespace dot {

// A stored level outside the tables (a damaged or edited store) is brought into range before
// it indexes them: negative gives 0, past the end the last entry (which holds no level).
inline int clampDotLevel(int level) {
    return std::clamp(level, 0, kDotTableSize - 1);
}

inline bool isDotLevelPlayable(int level) {
    return level >= 0 && level < kDotLevels;
}

inline DotLevelSpec dotLevelSpec(int level) {
    level = clampDotLevel(level);
    DotLevelSpec s;
    s.rows = kDotRow[level];
    s.cols = kDotCol[level];
    s.moves = kDotMove[level];
    s.typeCount = kDotTypeCount[level];
    s.type = kDotType[level];
    s.sink = kDotSink[level];
    s.count = kCount[level];
    s.need = {kNeed1[level], kNeed2[level], kNeed3[level], kNeed4[level], kNeed5[level]};
    for (int r = 0; r < kDotSide; ++r) {
        for (int c = 0; c < kDotSide; ++c) {
            s.layout[r][c] = kDotLevel[level][r][c];
            s.ice[r][c] = kDotIce[level][r][c];
        }
    }
    return s;
}

}  // namespace dot
