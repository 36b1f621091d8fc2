#pragma once
// The board's occupancy: one grid of cells per map layer (layer 1 the lowest), a cell holding
// a tile or not. It is what the level's map says at the start and what picks and undos change
// during play, and it decides which tiles are covered.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tile {

struct TileCell {
    int layer = 0;  // 1-based
    int col = 0;    // from the left, 0-based
    int row = 0;    // from the top, 0-based
    bool operator==(const TileCell&) const = default;
};

// One map layer as read from a tiled map: ids row by row from the top, 0 = empty.
struct TileLayerData {
    int cols = 0;
    int rows = 0;
    std::vector<std::uint32_t> ids;
};

class TileGrid {
  public:
    TileGrid() = default;
    TileGrid(int layers, int cols, int rows);

    // Builds the grid from the map's layers "Layer1".."LayerN" in order. Layers of different
    // sizes, an empty layer list or a cell count that does not fit the size give no grid and a
    // fault text.
    static std::optional<TileGrid> fromLayers(std::span<const TileLayerData> layers,
                                              std::string& fault);

    int layers() const { return layers_; }
    int cols() const { return cols_; }
    int rows() const { return rows_; }

    bool contains(int layer, int col, int row) const;
    // Cells outside the grid read as empty; writes outside are ignored.
    bool occupied(int layer, int col, int row) const;
    bool occupied(const TileCell& cell) const { return occupied(cell.layer, cell.col, cell.row); }
    void set(int layer, int col, int row, bool occupied);
    void set(const TileCell& cell, bool on) { set(cell.layer, cell.col, cell.row, on); }

    int tileCount() const;
    int layerTileCount(int layer) const;

    // The cover rule: a tile on the top layer is free; any other is covered when a higher
    // layer holds a tile in one of the nine cells around its own (a tile spans a little more
    // than two cells, so those are the tiles that overlap it).
    bool isFree(const TileCell& cell) const;

    // Occupied cells in the order the board hands tiles out: layer 1 to N, and within a layer
    // column by column from the left, each column from the top.
    std::vector<TileCell> occupiedCells() const;

    bool operator==(const TileGrid&) const = default;

  private:
    int index(int layer, int col, int row) const;

    int layers_ = 0;
    int cols_ = 0;
    int rows_ = 0;
    std::vector<std::uint8_t> cells_;
};

std::ostream& operator<<(std::ostream& out, const TileCell& cell);
// One block of rows per layer, '#' for a tile and '.' for an empty cell.
std::ostream& operator<<(std::ostream& out, const TileGrid& grid);

}  // namespace tile
