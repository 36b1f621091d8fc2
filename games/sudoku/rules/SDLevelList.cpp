/*
 * Works out row ranges, row positions and the opening scroll offset from the level number alone,
 * clamping the saved open level where it sets a range or offset.
 */
#include "games/sudoku/rules/SDLevelList.h"

#include <algorithm>

#include "data/SudokuLevels.h"
#include "games/sudoku/rules/SDPlay.h"

namespace sudoku {

int sdFirstRow(int openLevel) {
    return std::max(0, clampSDOpenLevel(openLevel) - 20);
}

int sdEndRow(int openLevel) {
    const int open = clampSDOpenLevel(openLevel);
    // From 181 on, open + 20 would pass the last of the 200 levels.
    return open >= 181 ? kSDLevels : open + 20;
}

float sdRowY(int level) {
    return 112.0f * static_cast<float>(kSDLevels - level) + 192;
}

float sdStartOffset(int openLevel, float viewHeight) {
    const int row = std::min(clampSDOpenLevel(openLevel), kSDLevels - 1);
    const float centred = viewHeight / 2 - sdRowY(row);
    // In a view 1000 high, level 100 gives 500 - 11392 = -10892. Level 199 gives 196 and is held
    // at 0. The inner min keeps the lower bound from exceeding 0, as std::clamp requires.
    return std::clamp(centred, std::min(0.0f, viewHeight - kSDListHeight), 0.0f);
}

SDRowKind sdRowKind(int level, int openLevel) {
    if (level > openLevel) return SDRowKind::Locked;
    return level == openLevel ? SDRowKind::Highest : SDRowKind::Open;
}

std::string sdRowTime(int seconds) {
    return seconds == 0 ? "--:--:--" : sdClockText(seconds);
}

}  // namespace sudoku
