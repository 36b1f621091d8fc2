/*
 * Packs frames onto a sheet, draws them and produces the frame tables and image bytes. packFrames
 * tries several widths through packAt and keeps the smallest area; its frames stay in input order,
 * which composeSheet needs to pair each with its picture. sheetPlist and atlasText write the
 * positions down, and readAtlasText reverses the latter. Frames that do not fit and failures to
 * encode, open or write throw a RecipeError.
 */
#include "tools/restools/Sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numeric>
#include <sstream>

#include "tools/XmlText.h"
#include "tools/restools/Expr.h"
#include "tools/restools/Recipe.h"

namespace restools {
namespace {

// A row of frames: y is its top, height that of its first frame, and used the x where the next
// frame starts.
struct Shelf {
    int y, height, used;
};

// Packs into a fixed width; returns the height used, or -1 when a frame is wider.
int packAt(int width, const std::vector<FrameRect>& sizes, const std::vector<size_t>& order,
           const PackOptions& o, std::vector<FrameRect>& out) {
    // First fit over the shelves. With width 64, margin 1 and spacing 2, two 30x20 frames go to
    // x=1 and x=33 of one shelf (33+30+1 = 64), a 20x10 frame opens a shelf at y=23, and the
    // result is 34. out must already have the length of sizes.
    std::vector<Shelf> shelves;
    int bottom = o.margin;
    for (size_t idx : order) {
        const FrameRect& f = sizes[idx];
        if (f.w + 2 * o.margin > width) return -1;
        Shelf* chosen = nullptr;
        for (Shelf& s : shelves)
            if (f.h <= s.height && s.used + f.w + o.margin <= width) {
                chosen = &s;
                break;
            }
        if (!chosen) {
            int y = shelves.empty() ? o.margin : bottom + o.spacing;
            // chosen is taken after push_back, which may move the shelves in memory.
            shelves.push_back({y, f.h, o.margin});
            chosen = &shelves.back();
            bottom = y + f.h;
        }
        out[idx] = FrameRect{f.name, chosen->used, chosen->y, f.w, f.h};
        chosen->used += f.w + o.spacing;
    }
    return bottom + o.margin;
}

}  // namespace

PackedSheet packFrames(const std::vector<FrameRect>& sizes, const PackOptions& o) {
    PackedSheet best;
    if (sizes.empty()) {
        best.width = best.height = 4;
        return best;
    }
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Tallest first, so a later frame is never taller than an existing shelf. The name settles
    // ties, which keeps the layout of distinctly named frames independent of their input order.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const FrameRect &fa = sizes[a], &fb = sizes[b];
        if (fa.h != fb.h) return fa.h > fb.h;
        if (fa.w != fb.w) return fa.w > fb.w;
        return fa.name < fb.name;
    });
    long bestArea = -1;
    // Widths double: a maxSide of 1024 tries 64, 128, 256, 512 and 1024. One that is too narrow or
    // gets too high is skipped, and with equal areas the earlier trial stays.
    for (int width = 64; width <= o.maxSide; width *= 2) {
        std::vector<FrameRect> placed(sizes.size());
        int height = packAt(width, sizes, order, o, placed);
        if (height < 0 || height > o.maxSide) continue;
        // Trim the width to what the shelves use.
        int usedWidth = 0;
        for (const FrameRect& f : placed) usedWidth = std::max(usedWidth, f.x + f.w + o.margin);
        long area = long(usedWidth) * height;
        if (bestArea < 0 || area < bestArea) {
            bestArea = area;
            best = PackedSheet{usedWidth, height, std::move(placed)};
        }
    }
    if (bestArea < 0)
        throw RecipeError("frames do not fit in a " + std::to_string(o.maxSide) +
                          " sheet: split the sheet");
    return best;
}

void composeSheet(cairo_surface_t* sheet, const std::vector<FrameRect>& frames,
                  const std::vector<cairo_surface_t*>& pictures) {
    cairo_t* cr = cairo_create(sheet);
    // SOURCE replaces the sheet's pixels, alpha included, instead of blending with them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (size_t i = 0; i < frames.size(); ++i) {
        cairo_set_source_surface(cr, pictures[i], frames[i].x, frames[i].y);
        cairo_rectangle(cr, frames[i].x, frames[i].y, frames[i].w, frames[i].h);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    // Finish cairo's drawing before touching the memory directly; mark_dirty at the end tells it
    // of the changes.
    cairo_surface_flush(sheet);
    int width = cairo_image_surface_get_width(sheet),
        height = cairo_image_surface_get_height(sheet);
    int stride = cairo_image_surface_get_stride(sheet);
    unsigned char* data = cairo_image_surface_get_data(sheet);
    auto px = [&](int x, int y) { return reinterpret_cast<uint32_t*>(data + y * stride) + x; };
    // Repeats the edge pixels one step outwards, so that sampling just outside a frame finds its
    // own colour. With spacing below 2, neighbours would overwrite each other's border. The
    // columns come first: the row copies then include them and fill the corners.
    for (const FrameRect& f : frames) {
        for (int y = f.y; y < f.y + f.h; ++y) {
            if (f.x > 0) *px(f.x - 1, y) = *px(f.x, y);
            if (f.x + f.w < width) *px(f.x + f.w, y) = *px(f.x + f.w - 1, y);
        }
        int x0 = std::max(0, f.x - 1), x1 = std::min(width, f.x + f.w + 1);
        if (f.y > 0) std::memcpy(px(x0, f.y - 1), px(x0, f.y), (x1 - x0) * 4);
        if (f.y + f.h < height)
            std::memcpy(px(x0, f.y + f.h), px(x0, f.y + f.h - 1), (x1 - x0) * 4);
    }
    cairo_surface_mark_dirty(sheet);
}

std::string sheetPlist(std::string_view texture, const std::vector<FrameRect>& frames) {
    // Sorting pointers by name leaves frames untouched and keeps the order of entries independent
    // of the order passed in.
    std::vector<const FrameRect*> sorted;
    for (const FrameRect& f : frames) sorted.push_back(&f);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n"
      << "  <key>texture</key>\n  <string>" << tools::xmlEscape(texture) << "</string>\n"
      << "  <key>frames</key>\n  <dict>\n";
    for (const FrameRect* f : sorted) {
        o << "    <key>" << tools::xmlEscape(f->name) << "</key>\n    <dict>\n";
        const std::pair<const char*, int> fields[] = {
            {"x", f->x}, {"y", f->y}, {"w", f->w}, {"h", f->h}};
        for (auto [key, value] : fields)
            o << "      <key>" << key << "</key><integer>" << value << "</integer>\n";
        o << "    </dict>\n";
    }
    o << "  </dict>\n</dict>\n</plist>\n";
    return o.str();
}

namespace {
std::string fraction(int pixels) {
    // Every multiple of 1/1024 has at most ten decimals, so this is exact.
    char buf[32];
    // 3 gives 0.0029296875 and 512 gives 0.5. The stripping stops at the dot, so 1024 ends as
    // "1.", which becomes "1.0".
    std::snprintf(buf, sizeof buf, "%.10f", pixels / 1024.0);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s += '0';
    return s;
}
}  // namespace

std::string atlasText(const std::vector<FrameRect>& frames) {
    std::ostringstream o;
    for (const FrameRect& f : frames) {
        // Positions are fractions of 1024 whatever the sheet's real size. "land" is written one
        // pixel to the left on both edges and readAtlasText adds it back: x=5 w=20 is stored as
        // 4/1024 and 24/1024.
        int x = f.name == "land" ? f.x - 1 : f.x;
        o << f.name << ' ' << f.w << ' ' << f.h << ' ' << fraction(x) << ' ' << fraction(f.y) << ' '
          << fraction(x + f.w) << ' ' << fraction(f.y + f.h) << '\n';
    }
    return o.str();
}

std::vector<FrameRect> readAtlasText(std::string_view text, std::vector<std::string>* errors) {
    std::vector<FrameRect> frames;
    size_t pos = 0;
    int number = 0;
    while (pos < text.size()) {
        size_t lf = text.find('\n', pos);
        std::string line(
            text.substr(pos, lf == std::string_view::npos ? std::string_view::npos : lf - pos));
        pos = lf == std::string_view::npos ? text.size() : lf + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // An empty line ends the table; text after it is not read. The '\r' goes first so that
        // this holds for CRLF files.
        if (line.empty()) break;
        char name[256];
        int w, h;
        float x, y, x2, y2;
        char extra;
        // Exactly seven fields must match. The final %c would catch an eighth, so trailing text
        // makes the line an error; without an errors list such a line is just dropped.
        if (std::sscanf(line.c_str(), "%255s %d %d %f %f %f %f %c", name, &w, &h, &x, &y, &x2, &y2,
                        &extra) != 7) {
            if (errors) errors->push_back("line " + std::to_string(number) + ": '" + line + "'");
            continue;
        }
        // Rounding absorbs shortened decimals: 0.00293 times 1024 is 3.0003, which gives 3. The
        // far edges are parsed but not used, as w and h hold the size.
        float fx = x * 1024, fy = y * 1024;
        if (std::strcmp(name, "land") == 0) fx += 1;
        frames.push_back(FrameRect{name, int(std::lround(fx)), int(std::lround(fy)), w, h});
    }
    return frames;
}

std::string encodePng(cairo_surface_t* surface) {
    std::string bytes;
    // cairo may call this several times with pieces of the file, so each is appended.
    auto sink = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(surface, sink, &bytes) != CAIRO_STATUS_SUCCESS)
        throw RecipeError("PNG encoding failed");
    return bytes;
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    // Leave an unchanged file alone, so that what depends on it is not rebuilt.
    if (std::filesystem::exists(path) && std::filesystem::file_size(path) == bytes.size() &&
        readFile(path) == bytes)
        return;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw RecipeError("cannot write " + path.string());
}

std::string readFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are, which the comparison in writeFile relies on.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw RecipeError("cannot read " + path.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace restools
