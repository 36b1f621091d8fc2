#pragma once
// A path-joining level map as the play screen reads it: the tile layer "Layer" cut to the
// level's size, 0 a hole, 1 an empty cell, 2 to 16 an endpoint of that colour.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace path {

inline constexpr int kPathFirstColour = 2;
inline constexpr int kPathLastColour = 16;

// One tile layer as read from the file: its size and ids row by row from the top.
struct PathLayerData {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> ids;
};

struct PathMap {
    int columns = 0;
    int rows = 0;
    std::vector<int> ids;  // row by row from the top: y * columns + x

    int id(int x, int y) const { return ids[static_cast<size_t>(y * columns + x)]; }
    int endpointCount() const;
};

// The level's part of the layer, or nothing with `fault` saying why: no layer, a layer smaller
// than the level, an id outside 0..16 (the per-colour tables have no room for it), or no
// endpoint at all (a level without a pair can never be won). Flip bits are ignored.
std::optional<PathMap> readPathMap(const PathLayerData* layer, int columns, int rows,
                                   std::string& fault);

// "level_%d_%d.tmx" with scene + 1 and level + 1.
std::string pathMapFileName(int scene, int level);

}  // namespace path
