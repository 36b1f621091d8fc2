/*
 * Checks a tile layer and copies the level's part of it into a PathMap, which then holds only ids
 * from 0 to 16. A refusal returns nothing and fills fault; on success fault is left as it was.
 */
#include "games/path/rules/PathMap.h"

namespace path {

int PathMap::endpointCount() const {
    int count = 0;
    for (int id : ids) count += id >= kPathFirstColour;
    return count;
}

std::optional<PathMap> readPathMap(const PathLayerData* layer, int columns, int rows,
                                   std::string& fault) {
    if (!layer) {
        fault = "the map has no layer \"Layer\"";
        return std::nullopt;
    }
    // These tests keep every index in the loops below inside ids. Columns and rows are checked
    // first, so a layer that passes the size tests has positive sides too.
    if (columns <= 0 || rows <= 0 || layer->width < columns || layer->height < rows ||
        layer->ids.size() < static_cast<size_t>(layer->width) * size_t(layer->height)) {
        fault = "the layer is " + std::to_string(layer->width) + " x " +
                std::to_string(layer->height) + ", smaller than the level's " +
                std::to_string(columns) + " x " + std::to_string(rows);
        return std::nullopt;
    }
    PathMap map;
    map.columns = columns;
    map.rows = rows;
    map.ids.reserve(static_cast<size_t>(columns * rows));
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            // The row stride is the layer's width, not the level's. In a layer 8 wide, cell (2, 1)
            // is read at 10; a level 6 wide stores it at 8.
            const std::uint32_t id =
                layer->ids[static_cast<size_t>(y * layer->width + x)] & 0x1FFFFFFFu;
            if (id > std::uint32_t(kPathLastColour)) {
                fault = "tile id " + std::to_string(id) + " at " + std::to_string(x) + "," +
                        std::to_string(y) + " is outside 0..16";
                return std::nullopt;
            }
            map.ids.push_back(static_cast<int>(id));
        }
    }
    // PathDraw takes half the endpoint count as its number of pairs, so 2 is the least that gives
    // one.
    if (map.endpointCount() < 2) {
        fault = "the map holds no pair of endpoints";
        return std::nullopt;
    }
    return map;
}

std::string pathMapFileName(int scene, int level) {
    return "level_" + std::to_string(scene + 1) + "_" + std::to_string(level + 1) + ".tmx";
}

}  // namespace path
