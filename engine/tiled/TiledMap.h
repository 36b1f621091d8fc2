#pragma once
// Orthogonal .tmx maps loaded as data: tile layers by name with their cell ids. Layer data may
// be CSV or base64 (raw, zlib or gzip). Any fault refuses the whole map, so a game never builds
// a level from half a file.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/base/Geometry.h"

namespace engine {

class FileLocator;

class TileLayer {
  public:
    // The top four bits of a stored id are flip and rotation flags.
    static constexpr uint32_t kFlagBits = 0xF0000000u;

    TileLayer(std::string name, int width, int height, std::vector<uint32_t> cells);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Size in cells.
    Size layerSize() const { return {float(width_), float(height_)}; }

    // The id at column x (from the left) and row y (from the top), flags cleared; 0 outside.
    uint32_t tileAt(int x, int y) const;
    // Changes the loaded copy only; a cell outside the layer is ignored with a log line.
    void setTileAt(int x, int y, uint32_t id);

  private:
    std::string name_;
    int width_;
    int height_;
    std::vector<uint32_t> cells_;
};

class TiledMap : public Counted {
  public:
    static constexpr int kMaxSide = 1024;

    // Reads a map found through the locator; null (with a log line) when it is missing or
    // refused.
    static Strong<TiledMap> load(FileLocator& locator, std::string_view name);
    static Strong<TiledMap> load(std::string_view name);
    // Parses map XML; `nameForLog` names it in log lines.
    static Strong<TiledMap> parse(std::string_view xml, std::string_view nameForLog);

    // Size in cells and the size of one cell in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    Size mapSize() const { return {float(width_), float(height_)}; }
    Size tileSize() const { return tileSize_; }

    // The first layer of that name, or null.
    TileLayer* layer(std::string_view name) const;
    const std::vector<std::unique_ptr<TileLayer>>& layers() const { return layers_; }

  private:
    TiledMap() = default;

    int width_ = 0;
    int height_ = 0;
    Size tileSize_;
    std::vector<std::unique_ptr<TileLayer>> layers_;
};

}  // namespace engine
