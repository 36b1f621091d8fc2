#pragma once
// Builds a level map from a recipe: a mirror-symmetric lowest layer on the even cells (every
// tile two cells from its neighbours), and higher layers on cells offset by one, each tile
// resting on tiles of the layer below. The same recipe always gives the same map.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <vector>

#include "games/tile/rules/TileGrid.h"

namespace tile {

// Where a higher layer's cells lie against the lowest layer's even cells.
enum class LayerOffset : std::uint8_t {
    Diagonal,    // odd column, odd row: a tile rests on up to four below
    Horizontal,  // odd column, even row: on two
    Vertical,    // even column, odd row: on two
    Same,        // the cells of the layer below: towers, for stacked levels only
};

enum class BaseShape : std::uint8_t {
    Block,    // every even cell of the board's span
    Diamond,  // corners cut away
    Frame,    // a ring with a hollow middle
    Carved,   // random mirrored holes
};

struct TileMapRecipe {
    int cols = 16;
    int rows = 16;
    int layers = 2;
    BaseShape shape = BaseShape::Block;
    int baseWidth = 0;   // columns of tiles on the lowest layer; 0 = the full width
    int baseHeight = 0;  // rows of tiles on the lowest layer; 0 = the full height
    // For each layer from the second up: its offset and the share (percent) of the cells
    // with full support that get a tile.
    std::vector<LayerOffset> offsets;
    std::vector<int> fill;
    std::uint32_t seed = 1;
    bool operator==(const TileMapRecipe&) const = default;
};

// The map of a recipe, its tile count brought to a multiple of three that is at least
// `minTiles` by taking away mirrored pairs of uncovered tiles. Nothing when the recipe cannot
// give so many tiles, or gives an empty layer.
std::optional<TileGrid> generateTileMap(const TileMapRecipe& recipe, int minTiles);

std::ostream& operator<<(std::ostream& out, const TileMapRecipe& recipe);

}  // namespace tile
