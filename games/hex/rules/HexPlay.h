#pragma once
// One game of the hexagon puzzle as values: the board, the three waiting pieces, and what a
// placement does to them.

#include <array>
#include <optional>
#include <ostream>
#include <vector>

#include "games/hex/rules/HexDraw.h"
#include "games/hex/rules/HexGrid.h"

namespace hex {

inline constexpr int kHexTroughSize = 3;
inline constexpr int kHexPlacePoints = 40;  // a placement that completes no line

// Types of the waiting pieces by slot, 0 (left) to 2 (right).
using HexTrough = std::array<int, kHexTroughSize>;

// Points of the line found at `index` (from 0) in one placement, holding `cellCount` cells.
constexpr int linePoints(int cellCount, int index) {
    return 20 * cellCount + 40 + 75 * index;
}

// Dropping the piece of a trough slot with its anchor on a cell.
struct HexMove {
    int slot = 0;
    HexCell anchor;

    bool operator==(const HexMove&) const = default;
};

std::ostream& operator<<(std::ostream& out, const HexMove& move);

// A full line cleared by a placement. Its index in HexPlacement::lines sets when its sound and
// effect start (index * 0.3 s after the release) and which sound it plays (index + 1).
struct HexClearedLine {
    HexAxis axis = HexAxis::Row;
    std::vector<HexCell> cells;  // in clearing order; a cell shared with another line is here too
    int points = 0;

    bool operator==(const HexClearedLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const HexClearedLine& line);

// Everything a placement changed, in the order the screen shows it.
struct HexPlacement {
    int type = 0;
    HexCell anchor;
    std::vector<HexCell> filled;        // the cells the piece filled, in shape order
    std::vector<HexClearedLine> lines;  // the full lines, in the order found
    std::vector<HexCell> freed;         // every cell emptied by the lines, each once
    int points = 0;                     // the award the count-up adds to the score
    int slot = -1;                      // the trough slot emptied and refilled, if any
    int newType = -1;                   // the piece drawn into that slot

    // Where the floating points text shows: the first filled cell, or the third cell of the
    // first line when lines cleared.
    HexCell hintCell() const;

    bool operator==(const HexPlacement&) const = default;
};

std::ostream& operator<<(std::ostream& out, const HexPlacement& placement);

// Puts a piece on the grid: fills its cells one by one, after each one takes the full lines
// through it (column, diagonal, row; cells placed and lines found before it count as filled),
// then frees every cell of those lines and scores. Nothing changes and nothing is returned
// when the piece does not fit at the anchor.
std::optional<HexPlacement> placePiece(HexGrid& grid, int type, HexCell anchor);

class HexPlay {
  public:
    // A fresh game: empty board, one piece drawn for each slot from left to right.
    static HexPlay newGame(HexRandomSource& random);

    HexPlay(const HexGrid& grid, const HexTrough& trough) : grid_(grid), trough_(trough) {}

    const HexGrid& grid() const { return grid_; }
    const HexTrough& trough() const { return trough_; }
    int typeIn(int slot) const;  // -1 for a slot outside 0 to 2

    // Whether the slot's piece fits anywhere on the board as it is now.
    bool canPlace(int slot) const;
    // The game is over when no waiting piece fits anywhere.
    bool isOver() const;

    // The cells the move would fill (the targets to highlight), or nothing when it is a miss.
    std::optional<std::vector<HexCell>> targets(const HexMove& move) const;

    // Plays the move and draws the piece for the emptied slot; nothing when it is a miss.
    std::optional<HexPlacement> place(const HexMove& move, HexRandomSource& random);

    bool operator==(const HexPlay&) const = default;

  private:
    HexGrid grid_;
    HexTrough trough_;
};

std::ostream& operator<<(std::ostream& out, const HexPlay& play);

}  // namespace hex
