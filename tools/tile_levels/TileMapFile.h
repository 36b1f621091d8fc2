#pragma once
// A tile level map as a tiled-map file: layers "Layer1".."LayerN" of the board's cell size,
// id 1 for a tile and 0 for an empty cell.

#include <optional>
#include <string>

#include "games/tile/rules/TileGrid.h"
#include "tools/tmx/TmxMap.h"

namespace tile {

// "tile<scene + 1>_<level + 1>.tmx".
std::string tileMapFileName(int scene, int level);

tmx::TmxMap tileMapToTmx(const TileGrid& grid);

// The grid of a read map. Its layers must be exactly "Layer1".."LayerN" in that order, all of
// the map's size; anything else gives no grid and a fault text.
std::optional<TileGrid> tileGridFromTmx(const tmx::TmxMap& map, std::string& fault);

}  // namespace tile
