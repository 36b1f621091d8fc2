#pragma once
// What a level map must hold. The faults make a map unplayable (the deal would run past the
// tile list or leave tiles without a cell, or the board has no scale), so a map with any of
// them is refused at load. The layout rules make a fair, centred board; our own maps meet
// them all, and the map tools check them.

#include <string>
#include <vector>

#include "games/tile/rules/TileGrid.h"

namespace tile {

// The map widths the board has a scale for.
bool isTileMapWidth(int cols);

// Faults of a map for a level dealing `kinds` kinds: none when it can be played.
std::vector<std::string> tileMapFaults(const TileGrid& grid, int kinds);

// Layout rules: a designed height, every layer in use, no two tiles of one layer overlapping,
// the lowest layer centred and reaching the bottom row pair, higher layers inside its span,
// and, unless the level draws towers (`stacked`), no tile exactly above another.
std::vector<std::string> tileLayoutFaults(const TileGrid& grid, bool stacked);

}  // namespace tile
