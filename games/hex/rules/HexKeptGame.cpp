/*
 * Converts a game to the flat integer arrays that are kept and back again. Storing copies values
 * as they are; reading checks each one, replaces what it cannot use and records where, so a
 * damaged entry costs one cell or one slot and not the whole game.
 */
#include "games/hex/rules/HexKeptGame.h"

#include "games/hex/rules/HexShape.h"

namespace hex {

HexStoredBoard storeBoard(const HexGrid& grid) {
    HexStoredBoard board;
    board.fill(HexGrid::kEmpty);
    for (HexCell cell : allBoardCells()) board[storedIndex(cell)] = grid.typeAt(cell);
    return board;
}

HexStoredTrough storeTrough(const HexTrough& trough) {
    HexStoredTrough stored{};
    for (int slot = 0; slot < kHexTroughSize; ++slot) stored[slot] = trough[slot];
    return stored;
}

HexResumed resumeGame(std::span<const int32_t, kHexStoredBoardSize> board,
                      std::span<const int32_t, kHexTroughSize> trough, HexRandomSource& random) {
    HexGrid grid;
    std::vector<int> cleared;
    for (int index = 0; index < kHexStoredBoardSize; ++index) {
        // Undoes storedIndex, which runs column by column: element 13 is row 4, column 1, and 1 *
        // 9 + 4 = 13.
        const HexCell cell{index % kHexGridSize, index / kHexGridSize};
        const int32_t value = board[index];
        // Tested first because storeBoard writes this value at positions off the board too, where
        // it is no damage.
        if (value == HexGrid::kEmpty) continue;
        if (isBoardCell(cell) && isPieceType(value))
            grid.fill(cell, value);
        else
            cleared.push_back(index);
    }

    HexTrough types{};
    std::vector<int> redrawn;
    for (int slot = 0; slot < kHexTroughSize; ++slot) {
        if (isPieceType(trough[slot])) {
            types[slot] = trough[slot];
        } else {
            // Draws happen only for unusable slots, so an intact trough leaves the random source
            // untouched.
            types[slot] = drawType(random);
            redrawn.push_back(slot);
        }
    }
    return {HexPlay(grid, types), std::move(cleared), std::move(redrawn)};
}

std::ostream& operator<<(std::ostream& out, const HexResumed& resumed) {
    out << resumed.play << "\ncleared";
    for (int index : resumed.clearedEntries) out << " " << index;
    out << " redrawn";
    for (int slot : resumed.redrawnSlots) out << " " << slot;
    return out;
}

}  // namespace hex
