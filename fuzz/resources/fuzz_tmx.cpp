// Tiled maps from arbitrary bytes: refused or read whole, every cell within bounds.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/tiled/TiledMap.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Strong<engine::TiledMap> map = engine::TiledMap::parse(text, "fuzz.tmx");
    if (!map) return 0;
    for (const auto& layer : map->layers()) {
        if (layer->width() < 1 || layer->height() < 1 || layer->width() > 1024 ||
            layer->height() > 1024)
            std::abort();
        uint64_t sum = 0;
        // Starts one cell before the layer and ends one past it, so tileAt also meets coordinates
        // outside: a 3 x 2 layer gets 5 x 4 reads.
        for (int y = -1; y <= layer->height(); ++y) {
            for (int x = -1; x <= layer->width(); ++x) sum += layer->tileAt(x, y);
        }
        if (sum == 0xFFFFFFFFFFFFFFFFull) std::abort();  // keeps the loop from being dropped
        // Cell (0, 0) exists in every layer that gets here, since both sides were checked to be at
        // least 1.
        layer->setTileAt(0, 0, 1);
    }
    return 0;
}
