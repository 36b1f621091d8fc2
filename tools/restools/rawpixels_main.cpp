// rawpixels ROOT STAMP: writes beside every PNG under the resource root ROOT its decoded
// pixels as a raw file the image cache maps instead of decoding ("<file>.png.rgba"), and
// touches STAMP. A raw file that already matches its PNG is left alone; one whose PNG is gone
// is removed. The PNGs are decoded by the program's own decoder, so mapped and decoded
// pictures hold the same bytes.

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/resources/FileLocator.h"
#include "engine/resources/ImageCache.h"
#include "engine/resources/RawPixels.h"

namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Writes the raw file of one PNG unless an up-to-date one is there; false on failure.
bool writeRaw(const std::string& png, int& written) {
    using engine::RawPixels;
    RawPixels::Stamp stamp;
    std::string why;
    if (!RawPixels::stampOf(png, stamp, why)) {
        std::cerr << "rawpixels: " << png << ": " << why << "\n";
        return false;
    }
    const std::string raw = RawPixels::rawPathFor(png);
    if (RawPixels::map(raw, stamp, png, why)) return true;
    std::string bytes;
    if (!engine::FileLocator::readPathQuietly(png, bytes, why)) {
        std::cerr << "rawpixels: " << png << ": " << why << "\n";
        return false;
    }
    engine::Strong<engine::Image> image = engine::ImageCache::decodePngQuietly(bytes, png, why);
    if (!image || !RawPixels::write(raw, *image, stamp, why)) {
        std::cerr << "rawpixels: " << png << ": " << why << "\n";
        return false;
    }
    ++written;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: rawpixels ROOT STAMP\n";
        return 2;
    }
    const fs::path root = argv[1];
    std::vector<std::string> pngs, stray;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
        if (!entry.is_regular_file()) continue;
        std::string path = entry.path().string();
        if (endsWith(path, ".png")) pngs.push_back(path);
        if (endsWith(path, ".png.rgba") &&
            !fs::exists(path.substr(0, path.size() - engine::RawPixels::kSuffix.size())))
            stray.push_back(path);
    }
    if (error) {
        std::cerr << "rawpixels: " << root.string() << ": " << error.message() << "\n";
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    bool ok = true;
    int written = 0;
    for (const std::string& png : pngs) ok = writeRaw(png, written) && ok;
    for (const std::string& path : stray) fs::remove(path, error);
    if (!ok) return 1;
    std::cout << "rawpixels: " << written << " of " << pngs.size() << " pictures written\n";
    std::ofstream(argv[2]) << pngs.size() << "\n";
    return 0;
}
