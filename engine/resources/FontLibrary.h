#pragma once
// TrueType text without a window: fonts found through the file locator, opened through
// SDL2_ttf, texts laid out into lines and letters, measured and rasterised into white glyphs
// with alpha (a label's colour multiplies them).
//
// Layout rule: a text has one line per "\n" plus one (the empty text has none). A line's slot
// is the line height when one is set, else the font's line skip, with the line spacing between
// slots; the line's font box sits centred in its slot. Content width is the widest line's
// advance; lines are aligned left, centre or right in that width. No wrapping.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/base/Geometry.h"
#include "engine/base/Image.h"

namespace engine {

class FileLocator;

enum class TextAlign { Left, Center, Right };

// A reusable text style: font file and size, with the optional layout settings.
struct TextStyle {
    std::string fontFile;
    float fontSize = 24;
    bool bold = false;
    // Height of each line's slot; 0 takes the font's line skip.
    float lineHeight = 0;
    // Extra space between slots, used when no line height is set.
    float lineSpacing = 0;
    TextAlign align = TextAlign::Left;

    bool operator==(const TextStyle&) const = default;
};

// One letter of a laid-out text, in content coordinates: origin top-left, y down.
struct LetterPlacement {
    char32_t codePoint = 0;
    int line = 0;
    // Pen position and advance across, the line's font box down.
    Rect box;
    // Distance of the baseline from the content top.
    float baseline = 0;
    // Drawn from the CJK font because the label's font lacks the glyph.
    bool fromFallback = false;
};

struct TextLayout {
    Size size;
    // Every code point but "\n", spaces included, in text order.
    std::vector<LetterPlacement> letters;
    std::vector<float> lineWidths;
};

// A rasterised text or letter. `offset` is the image's top-left relative to the top-left of
// the box it belongs to (the content box, or the letter's box), in pixels, y down; ink that
// reaches outside the box (a descender below a short line height) makes it negative.
struct TextImage {
    Strong<Image> image;
    Vec2 offset;
};

class FontLibrary {
  public:
    // Sizes are rounded to whole pixels and bounded.
    static constexpr int kMaxFontSize = 1024;

    // The library installed by the running engine.
    static FontLibrary& instance();
    // The installed instance, or null.
    static FontLibrary* installed();
    static void install(FontLibrary* library);
    // Uninstalls `library` if it is the one installed.
    static void uninstall(FontLibrary* library);

    explicit FontLibrary(FileLocator& locator);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font used when a label's font file cannot be found, and the one glyphs a font lacks
    // are taken from. Each is a resource name tried through the locator first, then a path.
    void setDefaultFont(std::string resourceName, std::string path);
    void setFallbackFont(std::string resourceName, std::string path);

    TextLayout layout(std::string_view utf8, const TextStyle& style);
    Size measure(std::string_view utf8, const TextStyle& style) { return layout(utf8, style).size; }

    // The whole text; a null image for a text without ink or letters.
    TextImage render(const TextLayout& layout, const TextStyle& style);
    // Letter `index` of the layout alone, relative to its box.
    TextImage renderLetter(const TextLayout& layout, size_t index, const TextStyle& style);

    // The font's line skip at the style's size (the slot height when no line height is set).
    float lineSkip(const TextStyle& style);

  private:
    struct FontFile;
    struct Face;

    Face* face(const std::string& path, int size, bool bold);
    // The face for a style's font file, falling back to the default font.
    Face* mainFace(const TextStyle& style);
    Face* fallbackFace(int size, bool bold);
    std::string resolveFont(std::string_view name);
    std::shared_ptr<FontFile> fontFile(const std::string& path);

    FileLocator& locator_;
    std::string defaultName_ = "DejaVuSans.ttf";
    std::string defaultPath_ = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string fallbackName_ = "wqy-microhei.ttc";
    std::string fallbackPath_ = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    std::map<std::string, std::shared_ptr<FontFile>, std::less<>> files_;
    std::map<std::tuple<std::string, int, bool>, std::unique_ptr<Face>> faces_;
};

}  // namespace engine
