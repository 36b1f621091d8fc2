#pragma once
// The board as a value: each of the 61 cells holds the type of its block or nothing.

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <vector>

#include "games/hex/rules/HexCell.h"

namespace hex {

class HexGrid {
  public:
    static constexpr int kEmpty = -1;

    HexGrid();  // every cell empty

    // False for an empty cell and for any position that is not a board cell.
    bool isFilled(HexCell cell) const { return typeAt(cell) != kEmpty; }
    // The block's type, or kEmpty for an empty cell or a position that is not a board cell.
    int typeAt(HexCell cell) const;
    int filledCount() const;

    // Both ignore positions that are not board cells; fill ignores values that are not types.
    void fill(HexCell cell, int type);
    void empty(HexCell cell);

    // The cells a piece of `type` anchored at `anchor` would fill, in shape order; nothing when
    // any of them is off the board or filled, or `type` is not a piece type.
    std::optional<std::vector<HexCell>> cellsFor(int type, HexCell anchor) const;
    bool fitsAt(int type, HexCell anchor) const { return cellsFor(type, anchor).has_value(); }
    // The fit test: whether the piece fits anywhere.
    bool fits(int type) const;
    // How many anchors the piece fits at.
    int fitCount(int type) const;

    // The anchor at which a piece of `type` covers exactly `cells` in shape order, if any: the
    // screen matches the dragged hexagons to cells and asks which move that is.
    static std::optional<HexCell> anchorOf(int type, std::span<const HexCell> cells);

    bool isLineFull(HexCell cell, HexAxis axis) const;

    bool operator==(const HexGrid&) const = default;

  private:
    std::array<int8_t, kHexGridSize * kHexGridSize> types_;  // row-major, kEmpty when empty
};

// Nine text rows, indented like the board: '.' an empty cell, 'a' + type a filled one.
std::ostream& operator<<(std::ostream& out, const HexGrid& grid);

}  // namespace hex
