/*
 * Checks a finished grid against two sets of rules and returns each breach as text. tileMapFaults
 * looks at the width and the tile total, while tileLayoutFaults looks at where the tiles stand.
 * Both collect faults instead of stopping at the first, except where the later checks would have
 * nothing to measure. An empty list means the grid passed.
 */
#include "games/tile/rules/TileMapRules.h"

#include <algorithm>

namespace tile {

namespace {

std::string cellText(const TileCell& cell) {
    return "Layer" + std::to_string(cell.layer) + " (" + std::to_string(cell.col) + "," +
           std::to_string(cell.row) + ")";
}

}  // namespace

bool isTileMapWidth(int cols) {
    return cols == 16 || cols == 18 || cols == 20 || cols == 22;
}

std::vector<std::string> tileMapFaults(const TileGrid& grid, int kinds) {
    std::vector<std::string> faults;
    if (grid.layers() < 1 || grid.rows() < 1) {
        faults.push_back("the map has no tile layer");
        return faults;
    }
    if (!isTileMapWidth(grid.cols())) {
        faults.push_back("the map is " + std::to_string(grid.cols()) +
                         " cells wide, not 16, 18, 20 or 22");
    }
    const int total = grid.tileCount();
    if (total % 3 != 0) {
        faults.push_back(std::to_string(total) + " tiles is not a multiple of three");
    }
    // One map can fail both total checks: 28 tiles for 10 kinds is no multiple of three and is
    // below 30. The test for zero catches an empty map even when kinds is 0.
    if (total < 3 * kinds || total == 0) {
        faults.push_back(std::to_string(total) + " tiles is fewer than three for each of " +
                         std::to_string(kinds) + " kinds");
    }
    return faults;
}

std::vector<std::string> tileLayoutFaults(const TileGrid& grid, bool stacked) {
    std::vector<std::string> faults;
    const int cols = grid.cols();
    const int rows = grid.rows();
    if (rows != 16 && rows != 18 && rows != 20) {
        faults.push_back("the map is " + std::to_string(rows) + " rows high, not 16, 18 or 20");
    }
    for (int n = 1; n <= grid.layers(); ++n) {
        if (grid.layerTileCount(n) == 0)
            faults.push_back("Layer" + std::to_string(n) + " is empty");
    }
    // Two tiles of one layer overlap when they are less than two cells apart both ways.
    for (const TileCell& cell : grid.occupiedCells()) {
        // Only four of the eight neighbours are listed, the one below and the three in the next
        // column. The other four are covered when the loop reaches those cells, so each
        // overlapping pair is reported once.
        const TileCell later[] = {{cell.layer, cell.col, cell.row + 1},
                                  {cell.layer, cell.col + 1, cell.row - 1},
                                  {cell.layer, cell.col + 1, cell.row},
                                  {cell.layer, cell.col + 1, cell.row + 1}};
        for (const TileCell& other : later) {
            if (grid.occupied(other)) {
                faults.push_back(cellText(cell) + " overlaps " + cellText(other));
            }
        }
    }
    // Without a tile on layer 1 the span below would keep its starting values, and the checks
    // against it would report nonsense.
    if (grid.layers() < 1 || grid.layerTileCount(1) == 0) return faults;

    // The minimums start past the last cell and the maximums before the first, so the first layer
    // 1 tile replaces all four.
    int minCol = cols, maxCol = -1, minRow = rows, maxRow = -1;
    for (const TileCell& cell : grid.occupiedCells()) {
        if (cell.layer != 1) continue;
        minCol = std::min(minCol, cell.col);
        maxCol = std::max(maxCol, cell.col);
        minRow = std::min(minRow, cell.row);
        maxRow = std::max(maxRow, cell.row);
    }
    // The board is centred on the layer's full width, which a full row (columns 0, 2, ...,
    // cols - 2) fills; and its bottom row sits just above the tray.
    if (minCol + maxCol != cols - 2) {
        faults.push_back("Layer1 spans columns " + std::to_string(minCol) + " to " +
                         std::to_string(maxCol) + ", not centred on " + std::to_string(cols));
    }
    // A tile reaches over the next row as well, so on 18 rows the lowest tiles belong in row 16,
    // not 17.
    if (maxRow != rows - 2) {
        faults.push_back("Layer1 ends at row " + std::to_string(maxRow) + ", not " +
                         std::to_string(rows - 2));
    }
    for (const TileCell& cell : grid.occupiedCells()) {
        if (cell.layer == 1) continue;
        if (cell.col < minCol || cell.col > maxCol || cell.row < minRow || cell.row > maxRow) {
            faults.push_back(cellText(cell) + " lies outside the span of Layer1");
        }
        if (stacked) continue;
        for (int below = 1; below < cell.layer; ++below) {
            // Only the very same column and row counts here, so a tile shifted by one cell is no
            // fault. Each lower layer with a tile in that cell adds its own message.
            if (grid.occupied(below, cell.col, cell.row)) {
                faults.push_back(cellText(cell) + " hides the tile of Layer" +
                                 std::to_string(below) + " beneath it");
            }
        }
    }
    return faults;
}

}  // namespace tile
