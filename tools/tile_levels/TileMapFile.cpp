/*
 * Turns a level grid into a tiled map and back. Grid layers count from 1 and are written from the
 * lowest up, under the names the reader then demands in the same order.
 */
#include "tools/tile_levels/TileMapFile.h"

#include <vector>

namespace tile {

// Scene 0, level 0 gives "tile1_1.tmx".
std::string tileMapFileName(int scene, int level) {
    return "tile" + std::to_string(scene + 1) + "_" + std::to_string(level + 1) + ".tmx";
}

tmx::TmxMap tileMapToTmx(const TileGrid& grid) {
    tmx::TmxMap map;
    map.width = grid.cols();
    map.height = grid.rows();
    for (int n = 1; n <= grid.layers(); ++n) {
        // addLayer sizes the layer from the map, so width and height are set first. The reference
        // lasts only until the next addLayer, so each layer is filled before another is added.
        tmx::TmxLayer& layer = map.addLayer("Layer" + std::to_string(n));
        for (int r = 0; r < grid.rows(); ++r) {
            for (int c = 0; c < grid.cols(); ++c) {
                if (grid.occupied(n, c, r)) map.setId(layer, c, r, 1);
            }
        }
    }
    return map;
}

std::optional<TileGrid> tileGridFromTmx(const tmx::TmxMap& map, std::string& fault) {
    std::vector<TileLayerData> layers;
    for (size_t i = 0; i < map.layers.size(); ++i) {
        const tmx::TmxLayer& layer = map.layers[i];
        const std::string expected = "Layer" + std::to_string(i + 1);
        if (layer.name != expected) {
            fault = "layer " + std::to_string(i + 1) + " is named \"" + layer.name + "\", not \"" +
                    expected + "\"";
            return std::nullopt;
        }
        layers.push_back({map.width, map.height, layer.ids});
    }
    return TileGrid::fromLayers(layers, fault);
}

}  // namespace tile
