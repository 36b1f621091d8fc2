/*
 * Applies moves to a game and prints its values. A move passes from HexPlay::place, which turns
 * the slot into a type, to placePiece, which changes the grid and scores, and back to draw the
 * slot's next piece. The fit is checked before anything changes, so a miss leaves board, trough
 * and random source as they were.
 */
#include "games/hex/rules/HexPlay.h"

#include <algorithm>

#include "games/hex/rules/HexShape.h"

namespace hex {
namespace {

template <typename T>
std::ostream& printList(std::ostream& out, const std::vector<T>& items) {
    out << "[";
    for (size_t k = 0; k < items.size(); ++k) out << (k ? " " : "") << items[k];
    return out << "]";
}

bool contains(const std::vector<HexCell>& cells, HexCell cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const HexMove& move) {
    return out << "slot " << move.slot << " at " << move.anchor;
}

std::ostream& operator<<(std::ostream& out, const HexClearedLine& line) {
    out << line.axis << " ";
    printList(out, line.cells);
    return out << " +" << line.points;
}

std::ostream& operator<<(std::ostream& out, const HexPlacement& placement) {
    out << "type " << placement.type << " at " << placement.anchor << " filled ";
    printList(out, placement.filled);
    out << " lines ";
    printList(out, placement.lines);
    out << " points " << placement.points << " slot " << placement.slot << " new "
        << placement.newType;
    return out;
}

std::ostream& operator<<(std::ostream& out, const HexPlay& play) {
    out << "trough " << play.trough()[0] << " " << play.trough()[1] << " " << play.trough()[2];
    return out << play.grid();
}

HexCell HexPlacement::hintCell() const {
    // The third cell exists only in lines of three or more; a shorter one falls back to the filled
    // cells, and a placement without any to its anchor.
    if (!lines.empty() && lines[0].cells.size() > 2) return lines[0].cells[2];
    return filled.empty() ? anchor : filled[0];
}

std::optional<HexPlacement> placePiece(HexGrid& grid, int type, HexCell anchor) {
    std::optional<std::vector<HexCell>> cells = grid.cellsFor(type, anchor);
    if (!cells) return std::nullopt;

    HexPlacement placement;
    placement.type = type;
    placement.anchor = anchor;
    placement.filled = *cells;
    // Lines are only looked for through the cell just placed, so each full line is found once:
    // when its last empty cell is filled.
    for (HexCell cell : placement.filled) {
        // The cell must be filled before its lines are examined, or none of them could be full.
        grid.fill(cell, type);
        for (HexAxis axis : kHexAxes) {
            if (!grid.isLineFull(cell, axis)) continue;
            HexClearedLine line;
            line.axis = axis;
            line.cells = lineThrough(cell, axis);
            // The number of lines found so far is the index, so later lines earn more: a first
            // line of 5 cells gives 100 + 40 = 140, a second of 6 gives 120 + 40 + 75 = 235.
            line.points = linePoints(static_cast<int>(line.cells.size()),
                                     static_cast<int>(placement.lines.size()));
            placement.lines.push_back(std::move(line));
        }
    }

    // Cells are freed only after the search is over. Emptying a line at once would open a gap in
    // any line crossing it and lose that one. A shared cell is listed in both lines but freed
    // once.
    for (const HexClearedLine& line : placement.lines)
        for (HexCell cell : line.cells)
            if (!contains(placement.freed, cell)) placement.freed.push_back(cell);
    for (HexCell cell : placement.freed) grid.empty(cell);

    // The flat award is a substitute, not a base: the two lines above would total 140 + 235 = 375,
    // without another 40.
    if (placement.lines.empty()) {
        placement.points = kHexPlacePoints;
    } else {
        for (const HexClearedLine& line : placement.lines) placement.points += line.points;
    }
    return placement;
}

HexPlay HexPlay::newGame(HexRandomSource& random) {
    HexTrough trough{};
    for (int& type : trough) type = drawType(random);
    return HexPlay(HexGrid(), trough);
}

int HexPlay::typeIn(int slot) const {
    // The range check lets canPlace, targets and place pass on any slot number without reading
    // outside the trough.
    return slot >= 0 && slot < kHexTroughSize ? trough_[slot] : -1;
}

bool HexPlay::canPlace(int slot) const {
    return grid_.fits(typeIn(slot));
}

bool HexPlay::isOver() const {
    // Judges the board and trough as they are now, so after a move the answer already counts the
    // freed cells and the newly drawn piece.
    for (int slot = 0; slot < kHexTroughSize; ++slot)
        if (canPlace(slot)) return false;
    return true;
}

std::optional<std::vector<HexCell>> HexPlay::targets(const HexMove& move) const {
    return grid_.cellsFor(typeIn(move.slot), move.anchor);
}

std::optional<HexPlacement> HexPlay::place(const HexMove& move, HexRandomSource& random) {
    std::optional<HexPlacement> placement = placePiece(grid_, typeIn(move.slot), move.anchor);
    if (!placement) return std::nullopt;
    placement->slot = move.slot;
    // Drawn only once the piece is down, so misses do not advance the random sequence. The new
    // piece is also noted in the placement, which lets the caller show it without comparing
    // troughs.
    placement->newType = drawType(random);
    trough_[move.slot] = placement->newType;
    return placement;
}

}  // namespace hex
