/*
 * Keeps the grid's occupied cells, the tiles by id, the ids still on the board and the free ids in
 * step. Each change to the board ends in `updateActive`, which rebuilds the free list from the
 * grid. A taken tile stays in the tile list with its cell, which is what `putBack` relies on.
 */
#include "games/tile/rules/TileBoard.h"

#include <algorithm>
#include <ostream>

namespace tile {

TileBoard::TileBoard(TileGrid grid, const std::vector<DealtTile>& dealt) : grid_(std::move(grid)) {
    const std::vector<TileCell> cells = grid_.occupiedCells();
    const size_t count = std::min(cells.size(), dealt.size());
    tiles_.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        tiles_.push_back({static_cast<int>(i), dealt[i].kind, cells[i], false, dealt[i].hidden});
        board_.push_back(static_cast<int>(i));
    }
    // Cells the deal did not fill stay empty, so the grid and the list agree.
    for (size_t i = count; i < cells.size(); ++i) grid_.set(cells[i], false);
    updateActive();
}

TileBoard TileBoard::deal(const TileGrid& grid, int k, int hiddenCount, const TileRandom& random) {
    return TileBoard(grid, dealTiles(grid.tileCount(), k, hiddenCount, random));
}

bool TileBoard::isOnBoard(int id) const {
    return std::find(board_.begin(), board_.end(), id) != board_.end();
}

bool TileBoard::isUncovered(int id) const {
    const BoardTile& t = tile(id);
    // A tile in the top layer is free without asking the grid, since no layer lies above it.
    return t.cell.layer >= grid_.layers() || grid_.isFree(t.cell);
}

void TileBoard::take(int id) {
    auto at = std::find(board_.begin(), board_.end(), id);
    if (at == board_.end()) return;
    board_.erase(at);
    // In the tray nothing lies on it and it shows face up.
    BoardTile& t = tiles_[static_cast<size_t>(id)];
    t.isActive = true;
    t.isHidden = false;
    // The cell must be empty before `updateActive` runs, or the taken tile would still cover those
    // below it.
    grid_.set(t.cell, false);
    updateActive();
}

void TileBoard::putBack(int id) {
    // An id already on the board is ignored, so none is listed twice.
    if (id < 0 || id >= tileTotal() || isOnBoard(id)) return;
    board_.push_back(id);
    grid_.set(tiles_[static_cast<size_t>(id)].cell, true);
    updateActive();
}

void TileBoard::reshuffle(const TileRandom& random) {
    // Two passes, as at the deal; the face-down step between them is skipped.
    shuffleTileList(board_, random);
    shuffleTileList(board_, random);
    placeInCellOrder();
    updateActive();
}

// The i-th id in the list gets the i-th occupied cell, while kind and face-down flag travel with
// the tile. Taken tiles are not in the list and keep their old cells for an undo.
void TileBoard::placeInCellOrder() {
    const std::vector<TileCell> cells = grid_.occupiedCells();
    for (size_t i = 0; i < board_.size() && i < cells.size(); ++i) {
        tiles_[static_cast<size_t>(board_[i])].cell = cells[i];
    }
}

void TileBoard::updateActive() {
    active_.clear();
    for (int id : board_) {
        const bool free = isUncovered(id);
        tiles_[static_cast<size_t>(id)].isActive = free;
        if (free) active_.push_back(id);
    }
}

std::ostream& operator<<(std::ostream& out, const BoardTile& tile) {
    return out << "#" << tile.id << " kind " << tile.kind << (tile.isHidden ? " hidden" : "")
               << (tile.isActive ? " free " : " covered ") << tile.cell;
}

std::ostream& operator<<(std::ostream& out, const TileBoard& board) {
    out << board.boardTiles().size() << " of " << board.tileTotal() << " tiles on the board\n";
    for (int id : board.boardTiles()) out << "  " << board.tile(id) << "\n";
    return out;
}

}  // namespace tile
