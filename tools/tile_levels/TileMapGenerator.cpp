#include "tools/tile_levels/TileMapGenerator.h"

#include <algorithm>
#include <ostream>
#include <random>

namespace tile {

namespace {

struct Span {
    int col0, col1, row0, row1;  // inclusive, even cells of the lowest layer
};

Span baseSpan(const TileMapRecipe& r) {
    const int fullWidth = r.cols / 2;
    const int width = r.baseWidth > 0 ? std::min(r.baseWidth, fullWidth) : fullWidth;
    const int height = r.baseHeight > 0 ? std::min(r.baseHeight, r.rows / 2) : r.rows / 2;
    // Centred: the columns in use are symmetric about the board's middle, which needs a
    // width of the full width's parity; the bottom row pair is always in use.
    const int usedWidth = (fullWidth - width) % 2 == 0 ? width : width - 1;
    const int col0 = (fullWidth - usedWidth);  // in cells: (full - used) / 2 tiles, 2 cells each
    return {col0, r.cols - 2 - col0, r.rows - 2 * height, r.rows - 2};
}

int mirror(const TileMapRecipe& r, int col) {
    return r.cols - 2 - col;
}

void setMirrored(TileGrid& grid, const TileMapRecipe& r, int layer, int col, int row, bool on) {
    grid.set(layer, col, row, on);
    grid.set(layer, mirror(r, col), row, on);
}

bool baseCellInShape(const TileMapRecipe& r, const Span& s, int col, int row, std::mt19937& rng) {
    const double cx = (s.col0 + s.col1) / 2.0;
    const double cy = (s.row0 + s.row1) / 2.0;
    const double hx = std::max(1.0, (s.col1 - s.col0) / 2.0);
    const double hy = std::max(1.0, (s.row1 - s.row0) / 2.0);
    const double dx = std::abs(col - cx) / hx;
    const double dy = std::abs(row - cy) / hy;
    switch (r.shape) {
        case BaseShape::Block:
            return true;
        case BaseShape::Diamond:
            return dx + dy <= 1.45;
        case BaseShape::Frame:
            return dx > 0.45 || dy > 0.45;
        case BaseShape::Carved:
            return row == s.row1 || rng() % 100 >= 22;
    }
    return true;
}

struct Lattice {
    int colParity = 0;
    int rowParity = 0;
};

Lattice latticeOf(LayerOffset offset, const Lattice& below) {
    switch (offset) {
        case LayerOffset::Diagonal:
            return {1, 1};
        case LayerOffset::Horizontal:
            return {1, 0};
        case LayerOffset::Vertical:
            return {0, 1};
        case LayerOffset::Same:
            return below;
    }
    return {0, 0};
}

// A tile rests on the tiles of the layer below that it overlaps: all of them where it
// overlaps two, three of four where it overlaps four, and for a tower the one beneath.
bool isSupported(const TileGrid& grid, int n, const Lattice& below, int col, int row) {
    int overlapped = 0, present = 0;
    for (int dc = -1; dc <= 1; ++dc) {
        for (int dr = -1; dr <= 1; ++dr) {
            // Cells beyond the board count as overlapped and empty: no tile hangs off it.
            const int c = col + dc, r = row + dr;
            if ((c & 1) != below.colParity || (r & 1) != below.rowParity) continue;
            ++overlapped;
            if (grid.occupied(n - 1, c, r)) ++present;
        }
    }
    if (overlapped == 1) return present == 1;
    return present >= std::max(2, overlapped - 1);
}

bool hidesLowerTile(const TileGrid& grid, int n, int col, int row) {
    for (int below = 1; below < n; ++below) {
        if (grid.occupied(below, col, row)) return true;
    }
    return false;
}

}  // namespace

std::optional<TileGrid> generateTileMap(const TileMapRecipe& r, int minTiles) {
    if (r.layers < 1 || r.cols < 4 || r.rows < 4) return std::nullopt;
    std::mt19937 rng(r.seed);
    TileGrid grid(r.layers, r.cols, r.rows);
    const Span s = baseSpan(r);
    const int middle = (r.cols - 2) / 2;
    for (int row = s.row0; row <= s.row1; row += 2) {
        for (int col = s.col0; col <= middle; col += 2) {
            if (baseCellInShape(r, s, col, row, rng)) setMirrored(grid, r, 1, col, row, true);
        }
    }
    Lattice below;  // the lowest layer lies on the even cells
    for (int n = 2; n <= r.layers; ++n) {
        const size_t at = static_cast<size_t>(n - 2);
        const LayerOffset offset = at < r.offsets.size() ? r.offsets[at] : LayerOffset::Diagonal;
        const int fill = at < r.fill.size() ? r.fill[at] : 50;
        const Lattice lattice = latticeOf(offset, below);
        for (int row = s.row0; row <= s.row1; ++row) {
            for (int col = s.col0; col <= middle + 1; ++col) {
                const int other = mirror(r, col);
                if (col > other || col % 2 != lattice.colParity || row % 2 != lattice.rowParity) {
                    continue;
                }
                if (!isSupported(grid, n, below, col, row) ||
                    !isSupported(grid, n, below, other, row)) {
                    continue;
                }
                if (offset != LayerOffset::Same &&
                    (hidesLowerTile(grid, n, col, row) || hidesLowerTile(grid, n, other, row))) {
                    continue;
                }
                if (static_cast<int>(rng() % 100) < fill) setMirrored(grid, r, n, col, row, true);
            }
        }
        below = lattice;
    }
    // Bring the count to a multiple of three that is at least `minTiles` by taking away
    // mirrored pairs of tiles that nothing lies on, from the top layer down (each pair
    // changes the count by two, so at most two pairs are needed).
    while (grid.tileCount() % 3 != 0) {
        bool removed = false;
        for (int n = r.layers; n >= 2 && !removed; --n) {
            if (grid.layerTileCount(n) <= 2) continue;
            for (const TileCell& cell : grid.occupiedCells()) {
                if (cell.layer != n || cell.col == mirror(r, cell.col)) continue;
                if (!grid.isFree(cell)) continue;
                setMirrored(grid, r, n, cell.col, cell.row, false);
                removed = true;
                break;
            }
        }
        if (!removed) return std::nullopt;
    }
    if (grid.tileCount() < minTiles) return std::nullopt;
    for (int n = 1; n <= r.layers; ++n) {
        if (grid.layerTileCount(n) == 0) return std::nullopt;
    }
    return grid;
}

std::ostream& operator<<(std::ostream& out, const TileMapRecipe& r) {
    static const char* const kShape[] = {"block", "diamond", "frame", "carved"};
    static const char* const kOffset[] = {"D", "H", "V", "S"};
    out << r.cols << "x" << r.rows << " " << kShape[static_cast<int>(r.shape)] << " " << r.baseWidth
        << "x" << r.baseHeight << " layers " << r.layers << " [";
    for (size_t i = 0; i < r.offsets.size(); ++i) {
        out << (i ? " " : "") << kOffset[static_cast<int>(r.offsets[i])]
            << (i < r.fill.size() ? r.fill[i] : 0);
    }
    return out << "] seed " << r.seed;
}

}  // namespace tile
