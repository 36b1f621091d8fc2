/*
 * Gives a test real files on disk without touching the resource tree. A TempDir makes a uniquely
 * named folder when constructed, its write functions fill that folder and return the full path of
 * the new file, and its destructor deletes the whole tree, so paths taken from it are good only
 * while it lives. Failures to create the folder or save a picture are reported as test failures
 * through gtest.
 */
#pragma once
// Small fixtures the resource tests write for themselves: a temporary folder that removes
// itself, text files and tiny PNG pictures.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace fixtures {

// The field order is also the order of values in initializers such as Rgba{255, 255, 255, 255},
// which is opaque white.
struct Rgba {
    uint8_t r, g, b, a;
};

class TempDir {
  public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "playshelf-test-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so pattern holds the finished name
        // afterwards.
        char* made = ::mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        path_ = pattern;
    }
    ~TempDir() {
        // Passing an error code picks the overload that reports failure without throwing, which
        // matters inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Two copies would share one folder, and the first to be destroyed would delete it under the
    // other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Only joins the text; nothing is created or checked.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Writes `bytes` to `name` under the folder, making sub-folders as needed.
    std::string write(const std::string& name, const std::string& bytes) const {
        std::filesystem::path file = std::filesystem::path(path_) / name;
        std::filesystem::create_directories(file.parent_path());
        // The stream closes when the function returns, so the bytes are written out before the
        // caller uses the path.
        std::ofstream out(file, std::ios::binary);
        out << bytes;
        return file.string();
    }

    // Writes a PNG whose pixel (x, y) (y down) is `pixel(x, y)`.
    std::string writePng(const std::string& name, int width, int height,
                         const std::function<Rgba(int, int)>& pixel) const {
        std::filesystem::path file = std::filesystem::path(path_) / name;
        std::filesystem::create_directories(file.parent_path());
        // RGBA32 means the bytes R, G, B, A in memory on either byte order, which the byte writes
        // below rely on.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        EXPECT_NE(surface, nullptr);
        for (int y = 0; y < height; ++y) {
            // Rows are pitch bytes apart, which can be more than width * 4.
            auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < width; ++x) {
                Rgba c = pixel(x, y);
                row[x * 4 + 0] = c.r;
                row[x * 4 + 1] = c.g;
                row[x * 4 + 2] = c.b;
                row[x * 4 + 3] = c.a;
            }
        }
        EXPECT_EQ(IMG_SavePNG(surface, file.string().c_str()), 0) << SDL_GetError();
        SDL_FreeSurface(surface);
        return file.string();
    }

    std::string writePng(const std::string& name, int width, int height, Rgba fill) const {
        return writePng(name, width, height, [fill](int, int) { return fill; });
    }

  private:
    std::string path_;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace fixtures
