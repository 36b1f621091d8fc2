#pragma once
// Where the board's tiles stand on the screen: the scale and the raise per layer by the
// map's width, and each cell's position. Pure arithmetic on the visible size and the tile
// picture's size, in design units (origin bottom-left).

#include <optional>

#include "games/tile/rules/TileGrid.h"

namespace tile {

struct TileMetrics {
    float scale = 0;  // of tiles on the board
    float step = 0;   // how far a stacked level raises each layer
    int heightFactor = 0;
    bool operator==(const TileMetrics&) const = default;
};

// None for a width the board has no scale for.
std::optional<TileMetrics> tileMetrics(int cols, int rows);

struct TilePlacement {
    float x = 0;
    float y = 0;
    int z = 0;             // drawing order: later layers, then right and lower cells, on top
    float boardBaseY = 0;  // y of the bottom row, the tray's reference height
    bool operator==(const TilePlacement&) const = default;
};

struct TileView {
    float width = 0;  // visible size
    float height = 0;
    float tileWidth = 0;  // unscaled tile picture
    float tileHeight = 0;
};

// The cell pitch is 0.44 of a tile, so a tile spans a little more than two cells each way.
TilePlacement placeTile(const TileMetrics& metrics, int cols, int rows, const TileCell& cell,
                        bool stacked, const TileView& view);

}  // namespace tile
