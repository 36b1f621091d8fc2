#pragma once
// The unfinished game as the model keeps it: "hexBoard%d" holds cell (row i, column j) at
// element j * 9 + i (the block's type, -1 empty), "hexTrough%d" the type waiting in each slot.

#include <array>
#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

#include "games/hex/rules/HexPlay.h"

namespace hex {

inline constexpr int kHexStoredBoardSize = 81;

using HexStoredBoard = std::array<int32_t, kHexStoredBoardSize>;
using HexStoredTrough = std::array<int32_t, kHexTroughSize>;

constexpr int storedIndex(HexCell cell) {
    return cell.column * kHexGridSize + cell.row;
}

// The stored values of a board; every position that is not a board cell holds -1.
HexStoredBoard storeBoard(const HexGrid& grid);
HexStoredTrough storeTrough(const HexTrough& trough);

// A kept game read back, with what had to be mended so the screen can log it and store the
// mended values again.
struct HexResumed {
    HexPlay play;
    std::vector<int> clearedEntries;  // damaged board elements, now counted as empty
    std::vector<int> redrawnSlots;    // slots whose stored value was not a type: drawn afresh

    bool isMended() const { return !clearedEntries.empty() || !redrawnSlots.empty(); }
};

std::ostream& operator<<(std::ostream& out, const HexResumed& resumed);

// Reads a kept game back. A board element holding neither -1 nor a piece type, or anything
// but -1 at a position that is not a board cell, is damaged and counts as empty; a slot that
// holds no piece type gets a fresh draw, slot by slot from the left.
HexResumed resumeGame(std::span<const int32_t, kHexStoredBoardSize> board,
                      std::span<const int32_t, kHexTroughSize> trough, HexRandomSource& random);

}  // namespace hex
