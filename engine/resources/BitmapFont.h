#pragma once
// Bitmap fonts in the plain-text descriptor format (".fnt"): lines "info", "common lineHeight=
// base=", "page id= file=", "char id= x= y= width= height= xoffset= yoffset= xadvance=" and
// optional "kerning first= second= amount=", on one page image. Parsing is bounded: a
// malformed file is refused whole.

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/Counted.h"
#include "engine/base/Image.h"

namespace engine {

class FileLocator;
class ImageCache;

struct BitmapGlyph {
    // Rectangle on the page in pixels, top-left origin, y down.
    int x = 0, y = 0, width = 0, height = 0;
    // Where the rectangle sits relative to the pen and the line top, and how far the pen moves.
    int xOffset = 0, yOffset = 0, xAdvance = 0;
};

class BitmapFont : public Counted {
  public:
    static constexpr size_t kMaxLineLength = 4096;
    static constexpr size_t kMaxGlyphs = 65536;
    static constexpr int kMaxValue = 65535;

    // Parses a descriptor without its page; null (with a log line naming the file) when it is
    // malformed.
    static Strong<BitmapFont> parse(std::string_view text, std::string_view nameForLog);
    // Reads the descriptor and its page image; glyphs outside the page are dropped with a log
    // line. Null when either is missing or unusable.
    static Strong<BitmapFont> load(FileLocator& locator, ImageCache& images, std::string_view name);

    int lineHeight() const { return lineHeight_; }
    int base() const { return base_; }
    const std::string& pageFile() const { return pageFile_; }
    Image* page() const { return page_.get(); }
    const std::string& name() const { return name_; }

    const BitmapGlyph* glyph(char32_t codePoint) const;
    size_t glyphCount() const { return glyphs_.size(); }
    // Extra advance between a pair, 0 when none is given.
    int kerning(char32_t first, char32_t second) const;

  private:
    BitmapFont() = default;

    std::string name_;
    int lineHeight_ = 0;
    int base_ = 0;
    std::string pageFile_;
    Strong<Image> page_;
    std::map<char32_t, BitmapGlyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, int> kernings_;
};

}  // namespace engine
