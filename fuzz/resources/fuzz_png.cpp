// PNG pictures from arbitrary bytes: refused or decoded into exactly width x height pixels.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/resources/ImageCache.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::Strong<engine::Image> image = engine::ImageCache::decodePng(bytes, "fuzz.png");
    if (!image) return 0;
    if (image->pixels().size() != size_t(image->width()) * image->height() * 4) std::abort();
    return 0;
}
