/*
 * Stores the type in each board cell and answers where pieces fit and which lines are full. Fit
 * questions all come down to cellsFor, which lays a shape's offsets over an anchor and gives up at
 * the first blocked cell. Reads and writes check isBoardCell before indexing, so callers may pass
 * any position.
 */
#include "games/hex/rules/HexGrid.h"

#include <string>

#include "games/hex/rules/HexShape.h"

namespace hex {
namespace {

// Only for cells already known to be on the grid: (0,9) would give 9, the index of (1,0).
constexpr int indexOf(HexCell cell) {
    return cell.row * kHexGridSize + cell.column;
}

// Every shape lies within offsets 0 to 3, so anchors outside -3 to 8 put a hexagon off the grid.
constexpr int kFirstAnchor = -3;
constexpr int kLastAnchor = kHexGridSize - 1;

}  // namespace

HexGrid::HexGrid() {
    // The array has no initial values of its own, and zero would not count as empty.
    types_.fill(kEmpty);
}

int HexGrid::typeAt(HexCell cell) const {
    return isBoardCell(cell) ? types_[indexOf(cell)] : kEmpty;
}

int HexGrid::filledCount() const {
    int count = 0;
    for (HexCell cell : allBoardCells())
        if (isFilled(cell)) ++count;
    return count;
}

void HexGrid::fill(HexCell cell, int type) {
    // The type check comes before the narrowing to int8_t, so an oversized value is ignored
    // instead of wrapping. A filled cell is overwritten.
    if (isBoardCell(cell) && isPieceType(type)) types_[indexOf(cell)] = static_cast<int8_t>(type);
}

void HexGrid::empty(HexCell cell) {
    if (isBoardCell(cell)) types_[indexOf(cell)] = kEmpty;
}

std::optional<std::vector<HexCell>> HexGrid::cellsFor(int type, HexCell anchor) const {
    const std::span<const HexCell> shape = shapeOf(type);
    if (shape.empty()) return std::nullopt;
    std::vector<HexCell> cells;
    cells.reserve(shape.size());
    for (HexCell offset : shape) {
        const HexCell cell{anchor.row + offset.row, anchor.column + offset.column};
        if (!isBoardCell(cell) || isFilled(cell)) return std::nullopt;
        cells.push_back(cell);
    }
    return cells;
}

bool HexGrid::fits(int type) const {
    // Tries up to 12 * 12 = 144 anchors. Negative ones matter because a shape need not use offset
    // (0,0), so its anchor can lie off the board while its hexagons are on it.
    for (int i = kFirstAnchor; i <= kLastAnchor; ++i)
        for (int j = kFirstAnchor; j <= kLastAnchor; ++j)
            if (fitsAt(type, {i, j})) return true;
    return false;
}

int HexGrid::fitCount(int type) const {
    int count = 0;
    for (int i = kFirstAnchor; i <= kLastAnchor; ++i)
        for (int j = kFirstAnchor; j <= kLastAnchor; ++j)
            if (fitsAt(type, {i, j})) ++count;
    return count;
}

std::optional<HexCell> HexGrid::anchorOf(int type, std::span<const HexCell> cells) {
    const std::span<const HexCell> shape = shapeOf(type);
    if (shape.empty() || cells.size() != shape.size()) return std::nullopt;
    // The first cell fixes the only possible anchor: cell (4,5) with first offset (0,1) gives
    // (4,4). The loop then checks the rest, so the same cells in another order do not match.
    // Whether they are free or on the board is not tested here.
    const HexCell anchor{cells[0].row - shape[0].row, cells[0].column - shape[0].column};
    for (size_t k = 0; k < shape.size(); ++k) {
        const HexCell expected{anchor.row + shape[k].row, anchor.column + shape[k].column};
        if (cells[k] != expected) return std::nullopt;
    }
    return anchor;
}

bool HexGrid::isLineFull(HexCell cell, HexAxis axis) const {
    const std::vector<HexCell> line = lineThrough(cell, axis);
    // Without this test a position off the board would count as a full line, since the loop would
    // find no unfilled member.
    if (line.empty()) return false;
    for (HexCell member : line)
        if (!isFilled(member)) return false;
    return true;
}

std::ostream& operator<<(std::ostream& out, const HexGrid& grid) {
    for (int i = 0; i < kHexGridSize; ++i) {
        // Each row sits half a cell left of the one above it.
        std::string text(static_cast<size_t>(kHexGridSize - 1 - i), ' ');
        // Each cell takes two characters, so one space of indent is half a cell: row 0 gets 8
        // spaces, row 8 none.
        for (int j = 0; j < kHexGridSize; ++j) {
            const HexCell cell{i, j};
            if (!isBoardCell(cell))
                text += "  ";
            else if (grid.isFilled(cell))
                text += {static_cast<char>('a' + grid.typeAt(cell)), ' '};
            else
                text += ". ";
        }
        out << "\n" << text;
    }
    return out;
}

}  // namespace hex
