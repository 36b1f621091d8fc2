#pragma once
// The plan of the 300 tile level maps: for each level the recipe the offline search accepted
// (committed in TileLevelPlan.inc), and the drafts that search draws from, growing harder
// through the scenes: more layers, fuller upper layers, larger boards.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tile_levels/TileMapGenerator.h"

namespace tile {

struct TilePlanEntry {
    int cols;
    int rows;
    int layers;
    BaseShape shape;
    int baseWidth;
    int baseHeight;
    const char* layerSpec;  // the higher layers, as "D80 H60": offset letter and fill percent
    std::uint32_t seed;
};

inline constexpr int kTilePlanLevels = 300;

// The committed recipe of a level (scene 0..4, level 0..59).
TileMapRecipe plannedTileRecipe(int scene, int level);

// The band of tile counts a level's map must fall in.
struct TileCountBand {
    int low;
    int high;
};
TileCountBand tileCountBand(int scene, int level);

// The band of casual win rates (percent of deals a casual player wins) a level's map must fall
// in: high on the first levels, lower scene by scene.
struct TileCasualBand {
    int low;
    int high;
};
TileCasualBand tileCasualBand(int scene, int level);

// A draft for the search: the level's difficulty fixes the ranges, `attempt` picks within.
TileMapRecipe draftTileRecipe(int scene, int level, std::uint32_t attempt);

// "D80 H60" <-> offsets and fills.
std::string layerSpecText(const TileMapRecipe& recipe);
bool parseLayerSpec(const std::string& text, TileMapRecipe& recipe);

// The source line of a plan entry, as TileLevelPlan.inc holds it.
std::string planEntryText(const TileMapRecipe& recipe);

}  // namespace tile
