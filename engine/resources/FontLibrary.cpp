/*
 * Measures texts and turns them into white pictures whose alpha holds the letter shapes, using
 * SDL_ttf. A text is first laid out into letter boxes and baselines, with a second font stepping
 * in for characters the main one lacks; rendering then takes that layout and needs the same style,
 * so that it finds the same faces again. Font bytes are cached per path and opened faces per path,
 * size and boldness, failures included, so a bad font is not retried for each text.
 */
#include "engine/resources/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/resources/FileLocator.h"
#include "engine/resources/Utf8.h"

namespace engine {
namespace {

FontLibrary* current = nullptr;

// Rasterised text never grows past this side; longer texts are clipped.
constexpr int kMaxImageSide = 8192;

// Fonts are opened at whole sizes, so 12.5 becomes 13 and 0.3 is raised to 1. NaN and infinity
// cannot be rounded and also give 1.
int pixelSize(float size) {
    if (!std::isfinite(size)) return 1;
    return std::clamp(static_cast<int>(std::lround(size)), 1, FontLibrary::kMaxFontSize);
}

struct GlyphMetrics {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    bool provided = false;
    bool hasInk() const { return maxX > minX && maxY > minY; }
};

// A rendered glyph surface converted to RGBA bytes; null when the glyph has no ink.
struct GlyphBitmap {
    SDL_Surface* surface = nullptr;
    GlyphBitmap() = default;
    GlyphBitmap(const GlyphBitmap&) = delete;
    // The source gives up its surface, so moving bitmaps as a vector grows does not free one
    // twice.
    GlyphBitmap(GlyphBitmap&& o) noexcept : surface(std::exchange(o.surface, nullptr)) {}
    ~GlyphBitmap() {
        if (surface) SDL_FreeSurface(surface);
    }
};

}  // namespace

struct FontLibrary::FontFile {
    std::string bytes;
};

struct FontLibrary::Face {
    std::shared_ptr<FontFile> file;
    TTF_Font* font = nullptr;
    int ascent = 0;
    int height = 0;
    int lineSkip = 0;
    std::unordered_map<char32_t, GlyphMetrics> metrics;

    // This body runs before the members are destroyed, so the font is closed while `file` still
    // holds the bytes it reads.
    ~Face() {
        if (font) TTF_CloseFont(font);
    }

    // Asks SDL_ttf once per character and keeps the answer. References into an unordered_map
    // survive later insertions, so a caller may hold one while other glyphs are added.
    const GlyphMetrics& glyph(char32_t cp) {
        auto it = metrics.find(cp);
        if (it != metrics.end()) return it->second;
        GlyphMetrics m;
        m.provided = TTF_GlyphIsProvided32(font, cp) != 0;
        if (TTF_GlyphMetrics32(font, cp, &m.minX, &m.maxX, &m.minY, &m.maxY, &m.advance) != 0) {
            m = GlyphMetrics{};
        }
        return metrics.emplace(cp, m).first->second;
    }

    GlyphBitmap render(char32_t cp) {
        GlyphBitmap bitmap;
        if (!glyph(cp).hasInk()) return bitmap;
        SDL_Surface* drawn = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
        if (!drawn) return bitmap;
        // RGBA32 puts the bytes in the order R, G, B, A on any machine, so readers take alpha from
        // byte 3. A failed conversion leaves null, and the glyph is skipped.
        bitmap.surface = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(drawn);
        return bitmap;
    }
};

FontLibrary& FontLibrary::instance() {
    if (!current) {
        static FontLibrary fallback(FileLocator::instance());
        logOnce(LogLevel::Warn, "engine", "font-library-fallback",
                "fonts used with no engine running; using a default font library");
        return fallback;
    }
    return *current;
}

FontLibrary* FontLibrary::installed() {
    return current;
}

void FontLibrary::install(FontLibrary* library) {
    current = library;
}

void FontLibrary::uninstall(FontLibrary* library) {
    if (current == library) current = nullptr;
}

FontLibrary::FontLibrary(FileLocator& locator) : locator_(locator) {
    // TTF_Init counts its callers, so several libraries (or tests) can live side by side.
    if (TTF_Init() != 0)
        logf(LogLevel::Error, "engine", "cannot start SDL_ttf: %s", SDL_GetError());
}

FontLibrary::~FontLibrary() {
    // Closing a font needs SDL_ttf still running, so the faces go before TTF_Quit.
    faces_.clear();
    files_.clear();
    TTF_Quit();
}

// Opened faces can stay, being keyed by path; names are resolved at each lookup, so the change
// shows with the next text.
void FontLibrary::setDefaultFont(std::string resourceName, std::string path) {
    defaultName_ = std::move(resourceName);
    defaultPath_ = std::move(path);
}

void FontLibrary::setFallbackFont(std::string resourceName, std::string path) {
    fallbackName_ = std::move(resourceName);
    fallbackPath_ = std::move(path);
}

std::shared_ptr<FontLibrary::FontFile> FontLibrary::fontFile(const std::string& path) {
    auto it = files_.find(path);
    if (it != files_.end()) return it->second;
    auto file = std::make_shared<FontFile>();
    if (!FileLocator::readPath(path, file->bytes)) file.reset();
    files_.emplace(path, file);
    return file;
}

FontLibrary::Face* FontLibrary::face(const std::string& path, int size, bool bold) {
    auto key = std::make_tuple(path, size, bold);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second.get();
    std::unique_ptr<Face> made;
    if (std::shared_ptr<FontFile> file = path.empty() ? nullptr : fontFile(path)) {
        // The stream does not copy the bytes, which is why the face keeps `file`. The size fits an
        // int because reads are limited to 64 MiB.
        SDL_RWops* stream = SDL_RWFromConstMem(file->bytes.data(), int(file->bytes.size()));
        // The 1 hands the stream to SDL_ttf, which closes it with the font and also when opening
        // fails.
        TTF_Font* font = stream ? TTF_OpenFontRW(stream, 1, size) : nullptr;
        if (font) {
            made = std::make_unique<Face>();
            made->file = std::move(file);
            made->font = font;
            // Bold is synthesised by SDL_ttf when the file has no bold face.
            TTF_SetFontStyle(font, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
            made->ascent = TTF_FontAscent(font);
            made->height = TTF_FontHeight(font);
            made->lineSkip = TTF_FontLineSkip(font);
        } else {
            logOnce(LogLevel::Warn, "engine", "font-open:" + path,
                    "cannot open the font \"" + path + "\": " + SDL_GetError());
        }
    }
    // The null of a failed open is cached too. Faces sit behind unique_ptr, so the returned
    // pointer stays good as the map grows.
    return faces_.emplace(key, std::move(made)).first->second.get();
}

std::string FontLibrary::resolveFont(std::string_view name) {
    // The locator caches lookups per name; folders changed later are seen here too.
    if (!name.empty() && locator_.exists(name)) return locator_.fullPath(name);
    // An empty name asks for the default font on purpose (the edit box's text).
    if (!name.empty())
        logOnce(LogLevel::Warn, "engine", "font:" + std::string(name),
                "font file \"" + std::string(name) + "\" not found; using DejaVu Sans");
    return locator_.exists(defaultName_) ? locator_.fullPath(defaultName_) : defaultPath_;
}

FontLibrary::Face* FontLibrary::mainFace(const TextStyle& style) {
    int size = pixelSize(style.fontSize);
    if (Face* f = face(resolveFont(style.fontFile), size, style.bold)) return f;
    // The file exists but is no font: the default font stands in.
    std::string fallback =
        locator_.exists(defaultName_) ? locator_.fullPath(defaultName_) : defaultPath_;
    if (Face* f = face(fallback, size, style.bold)) return f;
    logOnce(LogLevel::Error, "engine", "font-none", "no usable font; texts measure as empty");
    return nullptr;
}

FontLibrary::Face* FontLibrary::fallbackFace(int size, bool bold) {
    std::string path =
        locator_.exists(fallbackName_) ? locator_.fullPath(fallbackName_) : fallbackPath_;
    return face(path, size, bold);
}

float FontLibrary::lineSkip(const TextStyle& style) {
    Face* f = mainFace(style);
    return f ? float(f->lineSkip) : 0.f;
}

// Places characters from left to right in one pass, then aligns the lines. Advances are added
// without kerning, and lines break only at newlines. Empty text or no usable font gives an empty
// layout.
TextLayout FontLibrary::layout(std::string_view utf8, const TextStyle& style) {
    TextLayout result;
    std::u32string text = decodeUtf8(utf8);
    if (text.empty()) return result;
    Face* main = mainFace(style);
    if (!main) return result;
    Face* cjk = nullptr;
    bool cjkTried = false;

    const float slot = style.lineHeight > 0 ? style.lineHeight : float(main->lineSkip);
    const float gap = style.lineHeight > 0 ? 0.f : style.lineSpacing;
    // Centres the font's box in the line slot: a font height of 30 gives 5 in a lineHeight of 40
    // and -5 in one of 20, where letters stick out evenly above and below.
    const float boxOffset = (slot - float(main->height)) / 2;

    int line = 0;
    float pen = 0;
    result.lineWidths.push_back(0);
    for (char32_t cp : text) {
        if (cp == U'\n') {
            ++line;
            pen = 0;
            result.lineWidths.push_back(0);
            continue;
        }
        Face* used = main;
        if (!main->glyph(cp).provided) {
            // The flag tells a fallback not yet looked for from one that could not be opened.
            if (!cjkTried) {
                cjk = fallbackFace(pixelSize(style.fontSize), style.bold);
                cjkTried = true;
            }
            if (cjk && cjk->glyph(cp).provided) used = cjk;
        }
        LetterPlacement letter;
        letter.codePoint = cp;
        letter.line = line;
        letter.fromFallback = used != main;
        float advance = float(used->glyph(cp).advance);
        // With slot 40, gap 0 and offset 5, the second line's box starts at 45; an ascent of 24
        // puts its baseline at 69.
        float top = float(line) * (slot + gap) + boxOffset;
        // Letters from the fallback font also get the main font's height and baseline, so mixed
        // text lines up.
        letter.box = Rect(pen, top, advance, float(main->height));
        letter.baseline = top + float(main->ascent);
        result.letters.push_back(letter);
        pen += advance;
        result.lineWidths.back() = pen;
    }
    const int lines = line + 1;
    float width = *std::max_element(result.lineWidths.begin(), result.lineWidths.end());
    // Gaps lie only between lines: two lines of 40 with a spacing of 5 make 85. A strongly
    // negative spacing could push the sum below zero, hence the floor.
    result.size = Size(width, std::max(0.f, float(lines) * slot + float(lines - 1) * gap));
    for (LetterPlacement& letter : result.letters) {
        // The widest line is known only now. In a width of 100, a line of 60 moves by 20 when
        // centred and by 40 when right-aligned.
        float spare = width - result.lineWidths[letter.line];
        if (style.align == TextAlign::Center) letter.box.origin.x += spare / 2;
        if (style.align == TextAlign::Right) letter.box.origin.x += spare;
    }
    return result;
}

// The offset places the picture's top-left corner in layout coordinates. The image stays null when
// no glyph has ink, as for a text of spaces.
TextImage FontLibrary::render(const TextLayout& layout, const TextStyle& style) {
    TextImage out;
    if (layout.letters.empty()) return out;
    Face* main = mainFace(style);
    if (!main) return out;
    Face* cjk = nullptr;

    struct Placed {
        GlyphBitmap bitmap;
        int x, y;
    };
    std::vector<Placed> placed;
    // The picture covers the content box and every glyph's ink.
    int minX = 0, minY = 0;
    int maxX = static_cast<int>(std::ceil(layout.size.width));
    int maxY = static_cast<int>(std::ceil(layout.size.height));
    for (const LetterPlacement& letter : layout.letters) {
        Face* f = main;
        if (letter.fromFallback) {
            if (!cjk) cjk = fallbackFace(pixelSize(style.fontSize), style.bold);
            if (cjk) f = cjk;
        }
        const GlyphMetrics& m = f->glyph(letter.codePoint);
        GlyphBitmap bitmap = f->render(letter.codePoint);
        if (!bitmap.surface) continue;
        // SDL_ttf puts a glyph's left edge at the pen, or at its ink when that starts left of
        // it, and the font's ascent at the top.
        int x = static_cast<int>(std::lround(letter.box.minX())) + std::min(0, m.minX);
        // Each face's own ascent is subtracted, so glyphs of both fonts meet on one baseline.
        int y = static_cast<int>(std::lround(letter.baseline)) - f->ascent;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x + bitmap.surface->w);
        maxY = std::max(maxY, y + bitmap.surface->h);
        placed.push_back({std::move(bitmap), x, y});
    }
    if (placed.empty()) return out;
    int width = std::min(maxX - minX, kMaxImageSide);
    int height = std::min(maxY - minY, kMaxImageSide);
    if (width < maxX - minX || height < maxY - minY) {
        logOnce(LogLevel::Warn, "engine", "text-clipped",
                "a text too large to rasterise was clipped to 8192 pixels");
    }
    out.image = makeStrong<Image>(width, height);
    out.offset = Vec2(float(minX), float(minY));
    // Composite each glyph over the others (white, alpha "over").
    auto& pixels = out.image->pixels();
    // Transparent pixels are made white too, because linear filtering on straight colours would
    // otherwise mix dark fringes into the letter edges.
    for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    for (const Placed& p : placed) {
        SDL_Surface* s = p.bitmap.surface;
        // Shifts into picture coordinates: when minX is -2, a glyph at x -2 starts in column 0.
        const int ox = p.x - minX, oy = p.y - minY;
        for (int sy = 0; sy < s->h; ++sy) {
            int ty = oy + sy;
            if (ty < 0 || ty >= height) continue;
            const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(sy) * s->pitch;
            for (int sx = 0; sx < s->w; ++sx) {
                int tx = ox + sx;
                if (tx < 0 || tx >= width) continue;
                unsigned a = row[sx * 4 + 3];
                if (a == 0) continue;
                uint8_t& d = pixels[(size_t(ty) * width + tx) * 4 + 3];
                // Rounds to nearest: 128 over 128 gives 128 + 64 = 192, and the sum cannot pass
                // 255.
                d = static_cast<uint8_t>(a + (d * (255 - a) + 127) / 255);
            }
        }
    }
    out.image->touch();
    return out;
}

// Draws one glyph alone, so its alpha is copied without compositing. An index past the end or a
// glyph without ink gives a null image.
TextImage FontLibrary::renderLetter(const TextLayout& layout, size_t index,
                                    const TextStyle& style) {
    TextImage out;
    if (index >= layout.letters.size()) return out;
    const LetterPlacement& letter = layout.letters[index];
    Face* f = mainFace(style);
    if (!f) return out;
    if (letter.fromFallback) {
        if (Face* cjk = fallbackFace(pixelSize(style.fontSize), style.bold)) f = cjk;
    }
    const GlyphMetrics& m = f->glyph(letter.codePoint);
    GlyphBitmap bitmap = f->render(letter.codePoint);
    if (!bitmap.surface) return out;
    SDL_Surface* s = bitmap.surface;
    out.image = makeStrong<Image>(s->w, s->h);
    auto& pixels = out.image->pixels();
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            uint8_t* d = &pixels[(size_t(y) * s->w + x) * 4];
            d[0] = d[1] = d[2] = 255;
            d[3] = row[x * 4 + 3];
        }
    }
    // Relative to the letter's own box, unlike the offset of a whole text. For the main face y
    // comes to 0; a fallback ascent of 30 against a main ascent of 24 gives -6, which keeps the
    // baseline.
    out.offset =
        Vec2(float(std::min(0, m.minX)), letter.baseline - float(f->ascent) - letter.box.minY());
    return out;
}

}  // namespace engine
