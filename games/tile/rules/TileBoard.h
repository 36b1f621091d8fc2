#pragma once
// The tiles of one level and the board they lie on: every tile dealt (by id), the list of
// tiles still on the board in the order the game keeps them, and the free ones among them.

#include <iosfwd>
#include <vector>

#include "games/tile/rules/TileDeal.h"
#include "games/tile/rules/TileGrid.h"

namespace tile {

struct BoardTile {
    int id = 0;
    int kind = 0;
    TileCell cell;          // its cell while on the board; kept when it leaves, for an undo
    bool isActive = false;  // free: nothing lies on it, it can be picked
    bool isHidden = false;  // dealt face down; turns face up when it reaches the tray
    bool operator==(const BoardTile&) const = default;
};

class TileBoard {
  public:
    TileBoard() = default;
    // Lays the dealt tiles on the grid's occupied cells in the grid's hand-out order; tile id
    // i is dealt tile i. A deal that does not fit the cells leaves the surplus off the board.
    TileBoard(TileGrid grid, const std::vector<DealtTile>& dealt);
    // Deals a level onto a map: `k` kinds, `hiddenCount` face down.
    static TileBoard deal(const TileGrid& grid, int k, int hiddenCount, const TileRandom& random);

    const TileGrid& grid() const { return grid_; }
    int tileTotal() const { return static_cast<int>(tiles_.size()); }
    const BoardTile& tile(int id) const { return tiles_.at(static_cast<size_t>(id)); }
    const std::vector<BoardTile>& tiles() const { return tiles_; }

    // Tiles on the board, in list order; the free ones in the same order (hit tests go by it).
    const std::vector<int>& boardTiles() const { return board_; }
    const std::vector<int>& activeTiles() const { return active_; }
    bool isOnBoard(int id) const;
    bool isEmpty() const { return board_.empty(); }

    // The cover rule for a tile on the board.
    bool isUncovered(int id) const;

    // A tile leaves the board for the tray, free or not (a hint takes covered ones): its cell
    // empties, the free tiles are recomputed and it shows free and face up from now on.
    void take(int id);
    // An undo: the tile goes back to its cell and to the end of the list.
    void putBack(int id);
    // The shuffle item: the tiles on the board trade places over the same occupied cells; no
    // tile newly turns face down.
    void reshuffle(const TileRandom& random);

    bool operator==(const TileBoard&) const = default;

  private:
    void placeInCellOrder();
    void updateActive();

    TileGrid grid_;
    std::vector<BoardTile> tiles_;
    std::vector<int> board_;
    std::vector<int> active_;
};

std::ostream& operator<<(std::ostream& out, const BoardTile& tile);
std::ostream& operator<<(std::ostream& out, const TileBoard& board);

}  // namespace tile
