/*
 * Lays text out as one textured quad per visible glyph and draws those quads from the font's page
 * image. Setting the font or a different text rebuilds the quads and the content size together;
 * drawing only reads them, adding the transform, colour and opacity of the moment. Layout runs
 * downwards from the top line and is flipped at the end, when the total height is known.
 */
#include "engine/text/BitmapFontLabel.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Canvas.h"
#include "engine/resources/FileLocator.h"
#include "engine/resources/ImageCache.h"
#include "engine/resources/Utf8.h"

namespace engine {

BitmapFontLabel::BitmapFontLabel() {
    setAnchor({0.5f, 0.5f});
    setCascadesOpacity(true);
    setCascadesColor(true);
}

BitmapFontLabel* BitmapFontLabel::create(std::string_view text, std::string_view fontFile) {
    return createWith<BitmapFontLabel>(
        [&](BitmapFontLabel& label) { return label.initWithFont(text, fontFile); });
}

bool BitmapFontLabel::initWithFont(std::string_view text, std::string_view fontFile) {
    font_ = BitmapFont::load(FileLocator::instance(), ImageCache::instance(), fontFile);
    text_ = std::string(text);
    relayout();
    return init();
}

void BitmapFontLabel::setText(std::string_view text) {
    if (text == text_) return;
    text_ = std::string(text);
    relayout();
}

void BitmapFontLabel::relayout() {
    quads_.clear();
    if (!font_ || text_.empty()) {
        setContentSize({});
        return;
    }
    // Laid out y down from the top of the first line, then turned y up.
    struct Placed {
        Rect box;
        Rect source;
    };
    std::vector<Placed> placed;
    // One entry per line, starting with the first, so the list is never empty when the maximum is
    // taken. A trailing newline adds an empty line that still counts in the height.
    std::vector<float> widths{0};
    float pen = 0;
    int line = 0;
    char32_t previous = 0;
    const float lineHeight = float(font_->lineHeight());
    for (char32_t c : decodeUtf8(text_)) {
        if (c == U'\n') {
            widths.push_back(0);
            pen = 0;
            ++line;
            // Kerning does not reach across a line break.
            previous = 0;
            continue;
        }
        const BitmapGlyph* g = font_->glyph(c);
        if (!g) {
            logOnce(LogLevel::Warn, "engine",
                    "fnt-glyph:" + font_->name() + ":" + std::to_string(c),
                    "bitmap font \"" + font_->name() + "\" has no glyph for U+" +
                        std::to_string(unsigned(c)) + "; skipped");
            // The pen and `previous` stay as they were, so the neighbours of a skipped character
            // are kerned as a pair.
            continue;
        }
        if (previous) pen += float(font_->kerning(previous, c));
        // A glyph without area, such as a space, gets no quad but still advances the pen.
        if (g->width > 0 && g->height > 0) {
            placed.push_back(
                {Rect(pen + float(g->xOffset), float(line) * lineHeight + float(g->yOffset),
                      float(g->width), float(g->height)),
                 Rect(float(g->x), float(g->y), float(g->width), float(g->height))});
        }
        pen += float(g->xAdvance);
        widths.back() = pen;
        previous = c;
    }
    const float height = float(widths.size()) * lineHeight;
    setContentSize({*std::max_element(widths.begin(), widths.end()), height});
    for (const Placed& p : placed) {
        // The lower edge in y-up space is the height less the box's bottom. With two lines of 20,
        // a box from y 23 to 33 lands at 40 - 33 = 7.
        quads_.push_back(
            {Rect(p.box.minX(), height - p.box.maxY(), p.box.size.width, p.box.size.height),
             p.source});
    }
}

void BitmapFontLabel::draw(Canvas& canvas, const Transform& nodeToWorld) {
    const Image* page = font_ ? font_->page() : nullptr;
    if (!page || quads_.empty()) return;
    const float w = float(page->width()), h = float(page->height());
    const Color color = displayedColor();
    const uint8_t alpha = displayedOpacity();
    for (const Quad& q : quads_) {
        // Page pixels become fractions of the page size; v grows downwards, so the bottom edge has
        // the larger v.
        const float u0 = q.source.minX() / w, u1 = q.source.maxX() / w;
        const float vTop = q.source.minY() / h, vBottom = q.source.maxY() / h;
        canvas.drawQuad(page, nodeToWorld.corners(q.rect),
                        {Vec2{u0, vBottom}, Vec2{u1, vBottom}, Vec2{u1, vTop}, Vec2{u0, vTop}},
                        color, alpha);
    }
}

}  // namespace engine
