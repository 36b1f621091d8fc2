#pragma once
// Packing frames into sheets and writing what the system loads: the sheet image with its
// property list `{ texture, frames: { name: { x, y, w, h } } }` (pixels, y down, untrimmed,
// unrotated) and the atlas text `name width height x y x2 y2` (x, y in units of 1024 pixels).

#include <cairo.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace restools {

struct FrameRect {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const FrameRect&) const = default;
};

struct PackedSheet {
    int width = 0;
    int height = 0;
    std::vector<FrameRect> frames;  // in the order given
};

struct PackOptions {
    int margin = 1;   // free border around the sheet
    int spacing = 2;  // free pixels between two frames (filled by their edge extrusion)
    int maxSide = 4096;
};

// Shelf packing, tallest frames first; the width is the power of two that gives the smallest
// sheet. Frames keep the order and names they were given. Throws when they cannot fit.
PackedSheet packFrames(const std::vector<FrameRect>& sizes, const PackOptions& options = {});

// Copies each picture into its place and repeats its outermost pixels once around it, so that
// filtering at a frame's edge never blends in a neighbour or transparent black.
void composeSheet(cairo_surface_t* sheet, const std::vector<FrameRect>& frames,
                  const std::vector<cairo_surface_t*>& pictures);

std::string sheetPlist(std::string_view texture, const std::vector<FrameRect>& frames);
// The atlas loader adds 1 to the x of "land", so it is written one pixel to the left.
std::string atlasText(const std::vector<FrameRect>& frames);
// Reads an atlas text by the loader's rules: LF lines, a trailing CR ignored, seven fields,
// "land" x + 1, the first empty line ends the list. Lines that do not parse are skipped and
// reported in `errors` when given.
std::vector<FrameRect> readAtlasText(std::string_view text,
                                     std::vector<std::string>* errors = nullptr);

// PNG bytes of a surface: straight alpha, no time or text chunks.
std::string encodePng(cairo_surface_t* surface);
void writeFile(const std::filesystem::path& path, std::string_view bytes);
std::string readFile(const std::filesystem::path& path);

}  // namespace restools
