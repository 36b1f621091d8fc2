// Loading and caching the sprite sheets at start-up: 36 sheets of 40 frames each, found
// through the lookup folders, decoded once and added to the frame cache. The fixture sheets
// are written at start-up into a temporary folder.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/resources/FileLocator.h"
#include "engine/resources/ImageCache.h"
#include "engine/resources/SpriteFrameCache.h"

namespace {

constexpr int kSheets = 36;
constexpr int kColumns = 8;
constexpr int kRows = 5;  // 40 frames
// With 8 columns and 5 rows, each sheet is 768 x 640 pixels.
constexpr int kCellWidth = 96;
constexpr int kCellHeight = 128;

// The fixture creates only `sprite`, so the sheets are found through the fourth entry.
const std::vector<std::string> kFolders = {"en.lproj", "fonts",    "sounds", "sprite",
                                           "tileMaps", "pathMaps", "sdMaps"};

// Flat shapes with a soft edge and a light vertical shade on a clear background, like the
// generated game pictures (transparent pixels are all zero).
void paintSheet(SDL_Surface* surface, int seed) {
    for (int y = 0; y < surface->h; ++y) {
        // The pitch is in bytes and may exceed the width times four, so each row's start is worked
        // out from it.
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            int cx = x % kCellWidth - kCellWidth / 2, cy = y % kCellHeight - kCellHeight / 2;
            // Numbers the cells row by row, in the same order as the frame entries the fixture
            // writes.
            int cell = (y / kCellHeight) * kColumns + x / kCellWidth;
            // Gives radii from 30 to 43, below half the cell's width of 48, so no shape reaches
            // into the next cell. Sheet 1, cell 2: (14 + 1) % 14 = 1, so 31.
            float radius = 30.f + float((cell * 7 + seed) % 14);
            // The edge fades over one pixel: with radius 31, distances up to 30 are opaque and
            // those from 31 on are clear.
            float alpha = std::clamp(radius - std::sqrt(float(cx * cx + cy * cy)), 0.f, 1.f);
            uint8_t* p = row + x * 4;
            if (alpha <= 0) {
                p[0] = p[1] = p[2] = p[3] = 0;
                continue;
            }
            p[0] = uint8_t((cell * 53 + seed * 17) & 255);
            // Goes from 172 at the top of a cell (cy = -64) down to 109 at its bottom (cy = 63).
            p[1] = uint8_t(std::clamp(140 - cy / 2, 0, 255));
            p[2] = uint8_t((seed * 29 + cell * 11) & 255);
            p[3] = uint8_t(alpha * 255);
        }
    }
}

// One entry of a sheet's frames dictionary: the name and its rectangle in pixels. The name goes in
// unescaped, so it must hold no XML markup characters.
std::string frameEntry(const std::string& name, int x, int y, int w, int h) {
    auto integer = [](int v) { return "<integer>" + std::to_string(v) + "</integer>"; };
    return "<key>" + name + "</key><dict><key>x</key>" + integer(x) + "<key>y</key>" + integer(y) +
           "<key>w</key>" + integer(w) + "<key>h</key>" + integer(h) + "</dict>\n";
}

// Owns a temporary folder with a PNG and a plist for each sheet, written when it is made and
// deleted with it.
class Fixture {
  public:
    Fixture() {
        // mkdtemp replaces the six X in place, so this has to be a writable string that ends in
        // them. The unique name keeps simultaneous runs apart.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "playshelf-bench-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(root_ + "/sprite");
        // One surface serves all the sheets, since paintSheet overwrites every pixel. RGBA32 fixes
        // the byte order as red, green, blue, alpha on any machine, which paintSheet relies on.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
            0, kColumns * kCellWidth, kRows * kCellHeight, 32, SDL_PIXELFORMAT_RGBA32);
        for (int sheet = 1; sheet <= kSheets; ++sheet) {
            paintSheet(surface, sheet);
            std::string base = root_ + "/sprite/num" + std::to_string(sheet);
            IMG_SavePNG(surface, (base + ".png").c_str());
            std::string plist =
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                "<key>texture</key><string>num" +
                std::to_string(sheet) + ".png</string><key>frames</key><dict>\n";
            for (int i = 0; i < kColumns * kRows; ++i) {
                // The sheet number keeps names distinct across sheets; all of them go into one
                // cache, and the frame count checked after loading depends on it.
                std::string name = "s" + std::to_string(sheet) + "_f" + std::to_string(i) + ".png";
                plist += frameEntry(name, (i % kColumns) * kCellWidth, (i / kColumns) * kCellHeight,
                                    kCellWidth, kCellHeight);
            }
            // The temporary stream closes at the end of the statement, so the file is complete
            // before anything reads it.
            std::ofstream(base + ".plist") << plist << "</dict></dict></plist>\n";
        }
        SDL_FreeSurface(surface);
    }
    ~Fixture() { std::filesystem::remove_all(root_); }
    const std::string& root() const { return root_; }

  private:
    std::string root_;
};

// `preload` decodes the pictures side by side first; otherwise one after the other, as
// each sheet asks for its picture.
void loadSheets(benchmark::State& state, bool preload) {
    // Made on the first call, outside the timed loop, then shared by both benchmarks and deleted
    // at program exit.
    static Fixture fixture;
    engine::setLogToStderr(false);
    std::vector<std::string> pictures;
    for (int sheet = 1; sheet <= kSheets; ++sheet)
        pictures.push_back("num" + std::to_string(sheet) + ".png");
    size_t frames = 0;
    for (auto _ : state) {
        // A new locator and new caches each pass, so nothing decoded earlier is reused. The file
        // system may still hold the files in memory, so this is not the cost of a cold disk.
        engine::FileLocator locator(fixture.root());
        locator.setSearchFolders(kFolders);
        engine::ImageCache images(locator);
        engine::SpriteFrameCache cache(locator, images);
        // Has to come before the sheets are added, as each of them would otherwise decode its own
        // picture.
        if (preload) images.preload(pictures);
        for (int sheet = 1; sheet <= kSheets; ++sheet) {
            std::string n = "num" + std::to_string(sheet);
            cache.addSheet(n + ".plist", n + ".png");
        }
        frames = cache.size();
        benchmark::DoNotOptimize(frames);
    }
    // 36 sheets of 40 frames make 1440; fewer would mean the time covers an incomplete load.
    if (frames != size_t(kSheets * kColumns * kRows)) state.SkipWithError("frames missing");
    state.counters["frames"] = double(frames);
}

void BM_LoadSheets(benchmark::State& state) {
    loadSheets(state, false);
}
void BM_LoadSheetsPreloaded(benchmark::State& state) {
    loadSheets(state, true);
}
BENCHMARK(BM_LoadSheets)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Wall-clock time, because the preloading decodes side by side and the main thread's CPU time
// would miss work done on other threads.
BENCHMARK(BM_LoadSheetsPreloaded)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace
