#pragma once
// The board, the trough and the progress as the model keeps them: a kept board is 81 values,
// element y * 9 + x the colour on column x, row y or -1; a trough is 3 values.

#include <array>
#include <cstdint>
#include <span>

#include "games/lines/rules/VelmoGrid.h"
#include "games/lines/rules/VelmoLevel.h"
#include "games/lines/rules/VelmoTurn.h"

namespace lines {

using VelmoStoredBoard = std::array<int32_t, kBoardSize * kBoardSize>;
using VelmoStoredTrough = std::array<int32_t, kNextBalls>;

inline int storedIndex(VelmoCell cell) {
    return cell.y * kBoardSize + cell.x;
}

VelmoStoredBoard storeBoard(const VelmoGrid& grid);
VelmoStoredTrough storeTrough(const VelmoTrough& trough);

// A value that is no colour in play (a damaged settings file) reads as an empty cell or slot;
// `repaired`, when given, counts such values (-1 is no damage). Missing values read as empty.
VelmoGrid restoreBoard(std::span<const int32_t> stored, int colours, int* repaired = nullptr);
VelmoTrough restoreTrough(std::span<const int32_t> stored, int colours, int* repaired = nullptr);

// The preset balls of a level (none for an index outside 0 to 59).
VelmoGrid presetGrid(int levelIndex);

// The model's progress fields: lineLevel[4], lineStar[80], lineTotalStar. Kept values out of
// range are brought into it (stars 0 to 3, open level -1 to 19).
VelmoProgress restoreProgress(std::span<const int32_t> lineLevel, std::span<const int32_t> lineStar,
                              int lineTotalStar);

}  // namespace lines
