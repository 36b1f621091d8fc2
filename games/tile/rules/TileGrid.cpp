/*
 * Stores a layered board in one flat array and works out which tiles are covered. A map enters
 * through fromLayers, which checks each layer's shape before marking its nonzero ids through set.
 * Both occupied and set test contains before they call index, since index does no range check
 * itself. The cover test and the cell listing read through occupied on each call, so a tile added
 * or removed shows in the next answer.
 */
#include "games/tile/rules/TileGrid.h"

#include <ostream>

namespace tile {

// Negative sizes become zero. The cell count uses the clamped members, which is valid because they
// are declared, and so initialised, before cells_.
TileGrid::TileGrid(int layers, int cols, int rows)
    : layers_(layers > 0 ? layers : 0),
      cols_(cols > 0 ? cols : 0),
      rows_(rows > 0 ? rows : 0),
      cells_(static_cast<size_t>(layers_) * cols_ * rows_, 0) {}

std::optional<TileGrid> TileGrid::fromLayers(std::span<const TileLayerData> layers,
                                             std::string& fault) {
    if (layers.empty()) {
        fault = "the map has no tile layer";
        return std::nullopt;
    }
    const int cols = layers[0].cols;
    const int rows = layers[0].rows;
    if (cols <= 0 || rows <= 0) {
        fault = "Layer1 has no cells";
        return std::nullopt;
    }
    TileGrid grid(static_cast<int>(layers.size()), cols, rows);
    for (size_t n = 0; n < layers.size(); ++n) {
        const TileLayerData& layer = layers[n];
        const std::string name = "Layer" + std::to_string(n + 1);
        if (layer.cols != cols || layer.rows != rows) {
            fault = name + " is " + std::to_string(layer.cols) + "x" + std::to_string(layer.rows) +
                    ", Layer1 is " + std::to_string(cols) + "x" + std::to_string(rows);
            return std::nullopt;
        }
        // This has to pass before the loops below, which index ids by row and column without a
        // bounds check.
        if (layer.ids.size() != static_cast<size_t>(cols) * rows) {
            fault = name + " holds " + std::to_string(layer.ids.size()) + " cells, not " +
                    std::to_string(cols * rows);
            return std::nullopt;
        }
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                if (layer.ids[static_cast<size_t>(r) * cols + c] != 0) {
                    grid.set(static_cast<int>(n) + 1, c, r, true);
                }
            }
        }
    }
    return grid;
}

bool TileGrid::contains(int layer, int col, int row) const {
    return layer >= 1 && layer <= layers_ && col >= 0 && col < cols_ && row >= 0 && row < rows_;
}

int TileGrid::index(int layer, int col, int row) const {
    // Layers are 1-based but stored from zero. With 16 columns and 18 rows, layer 2, column 3, row
    // 1 gives (1 * 18 + 1) * 16 + 3 = 307.
    return ((layer - 1) * rows_ + row) * cols_ + col;
}

bool TileGrid::occupied(int layer, int col, int row) const {
    return contains(layer, col, row) && cells_[index(layer, col, row)] != 0;
}

void TileGrid::set(int layer, int col, int row, bool on) {
    if (contains(layer, col, row)) cells_[index(layer, col, row)] = on ? 1 : 0;
}

int TileGrid::tileCount() const {
    int count = 0;
    // Cells hold only 0 or 1, so their sum is the number of tiles.
    for (auto cell : cells_) count += cell;
    return count;
}

int TileGrid::layerTileCount(int layer) const {
    int count = 0;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) count += occupied(layer, c, r) ? 1 : 0;
    }
    return count;
}

bool TileGrid::isFree(const TileCell& cell) const {
    for (int above = cell.layer + 1; above <= layers_; ++above) {
        // Neighbours beyond the edge read as empty, so border cells need no special case. A tile
        // at column 4, row 4 is covered by one at (5,3) on any higher layer, but not by one at
        // (6,4).
        for (int dc = -1; dc <= 1; ++dc) {
            for (int dr = -1; dr <= 1; ++dr) {
                if (occupied(above, cell.col + dc, cell.row + dr)) return false;
            }
        }
    }
    return true;
}

std::vector<TileCell> TileGrid::occupiedCells() const {
    std::vector<TileCell> cells;
    for (int n = 1; n <= layers_; ++n) {
        // Columns are the outer loop although storage runs row by row, so walking cells_ directly
        // would change the order.
        for (int c = 0; c < cols_; ++c) {
            for (int r = 0; r < rows_; ++r) {
                if (occupied(n, c, r)) cells.push_back({n, c, r});
            }
        }
    }
    return cells;
}

std::ostream& operator<<(std::ostream& out, const TileCell& cell) {
    return out << "L" << cell.layer << "(" << cell.col << "," << cell.row << ")";
}

std::ostream& operator<<(std::ostream& out, const TileGrid& grid) {
    out << grid.layers() << " layers of " << grid.cols() << "x" << grid.rows() << "\n";
    for (int n = 1; n <= grid.layers(); ++n) {
        out << "Layer" << n << ":\n";
        for (int r = 0; r < grid.rows(); ++r) {
            for (int c = 0; c < grid.cols(); ++c) out << (grid.occupied(n, c, r) ? '#' : '.');
            out << "\n";
        }
    }
    return out;
}

}  // namespace tile
