/*
 * Passes pictures between Image and SDL surfaces, with SDL_image doing the PNG coding. Both
 * directions use RGBA32, which means bytes in the order red, green, blue, alpha on any machine, so
 * no channels are swapped by hand. Each surface made here is freed here.
 */
#include "engine/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/base/Log.h"

namespace engine {

bool writePng(const Image& image, const std::string& path) {
    // SDL is given a bare pointer and would read past a buffer shorter than width × height × 4.
    if (image.width() <= 0 || image.height() <= 0 ||
        image.pixels().size() < size_t(image.width()) * image.height() * 4) {
        logf(LogLevel::Warn, "engine", "screenshot %s: the picture is empty", path.c_str());
        return false;
    }
    // SDL only reads the pixels here; the surface does not own them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.pixels().data()), image.width(), image.height(), 32,
        image.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logf(LogLevel::Warn, "engine", "screenshot %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) logf(LogLevel::Warn, "engine", "cannot write %s: %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

Strong<Image> readPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        logf(LogLevel::Warn, "engine", "cannot read %s: %s", path.c_str(), IMG_GetError());
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion makes a separate surface, so the loaded one can go before the result is
    // checked.
    SDL_FreeSurface(loaded);
    if (!rgba) {
        logf(LogLevel::Warn, "engine", "cannot convert %s: %s", path.c_str(), SDL_GetError());
        return {};
    }
    auto image = makeStrong<Image>(rgba->w, rgba->h, path);
    const size_t rowBytes = size_t(rgba->w) * 4;
    // Surface rows may be padded: at 5 pixels wide with a pitch of 24, row 2 starts at byte 48
    // there but at 40 in the image.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image->pixels().data() + size_t(y) * rowBytes,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    rowBytes);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine
