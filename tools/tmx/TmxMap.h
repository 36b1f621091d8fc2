#pragma once
// An orthogonal tiled map as the level generators make it: a size in cells and named layers
// of tile ids. Ids are the map's own: the one tileset starts at id 1, so an id reads as the
// number it stands for and 0 is an empty cell.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tmx {

struct TmxLayer {
    std::string name;
    std::vector<std::uint32_t> ids;  // row by row from the top, width x height of them
    bool operator==(const TmxLayer&) const = default;
};

struct TmxMap {
    int width = 0;  // cells
    int height = 0;
    int tileWidth = 32;  // the tileset's cell size in pixels; nothing draws it
    int tileHeight = 32;
    std::vector<TmxLayer> layers;

    // A layer of the map's size with every cell empty, appended.
    TmxLayer& addLayer(std::string name);
    const TmxLayer* layer(const std::string& name) const;
    // The id at (x from the left, y from the top) of a layer; 0 outside.
    std::uint32_t id(const TmxLayer& layer, int x, int y) const;
    void setId(TmxLayer& layer, int x, int y, std::uint32_t id) const;

    bool operator==(const TmxMap&) const = default;
};

// What keeps a map from being written: a size of 0 or above 1024, a layer without a name or
// with a name used twice, a layer whose id count is not width x height, or an id with the
// flip bits (the top four) set. Empty when the map is sound.
std::string tmxFault(const TmxMap& map);

// The map's file text: the same map gives the same bytes. The map must be sound.
std::string writeTmx(const TmxMap& map);

// Writes the file (replacing it); false with a fault text when the map is not sound or the
// file cannot be written.
bool saveTmx(const TmxMap& map, const std::string& path, std::string& fault);

// Reads back an orthogonal map with CSV layers (what `writeTmx` writes), the ids with their
// flip bits cleared. Nothing, with a fault text, for any other or malformed map.
std::optional<TmxMap> readTmx(const std::string& text, std::string& fault);
std::optional<TmxMap> loadTmx(const std::string& path, std::string& fault);

std::ostream& operator<<(std::ostream& out, const TmxMap& map);

}  // namespace tmx
