/*
 * Keeps a text, its style and the layout computed from them in step, and draws the result either
 * as one picture or letter by letter. Changes to text or style end in relayout(), which measures
 * again at once but leaves the picture to the next draw. The first request for a letter switches
 * the label over for good: from then on its letter children draw and the label itself draws
 * nothing. Letters read layout, style and shadow through a pointer back to the label, so that
 * pointer is cleared whenever the two part.
 */
#include "engine/text/TextLabel.h"

#include "engine/base/Log.h"
#include "engine/core/Canvas.h"
#include "engine/resources/Utf8.h"

namespace engine {

TextLabel::TextLabel() {
    setAnchor({0.5f, 0.5f});
    // A label passes its colour and opacity on to its letters.
    setCascadesOpacity(true);
    setCascadesColor(true);
}

TextLabel::~TextLabel() {
    // A letter can outlive the label when other code still holds a reference to it. With the owner
    // cleared, its draw() returns early instead of reading a destroyed label.
    for (TextLetter* letter : letters_) letter->owner_ = nullptr;
}

TextLabel* TextLabel::create(std::string_view text, const TextStyle& style) {
    return createWith<TextLabel>(
        [&](TextLabel& label) { return label.initWithStyle(text, style); });
}

TextLabel* TextLabel::create(std::string_view text, std::string_view fontFile, float fontSize) {
    TextStyle style;
    style.fontFile = std::string(fontFile);
    style.fontSize = fontSize;
    return create(text, style);
}

// Fills the fields directly rather than through the setters, so the layout is computed once and
// even an empty text in a default style gets one.
bool TextLabel::initWithStyle(std::string_view text, const TextStyle& style) {
    text_ = std::string(text);
    style_ = style;
    relayout();
    return init();
}

Size TextLabel::measure(std::string_view text, const TextStyle& style) {
    return FontLibrary::instance().measure(text, style);
}

void TextLabel::setText(std::string_view text) {
    // An unchanged text keeps the existing letters along with the scale, colour and opacity set on
    // them; going on would rebuild them with defaults.
    if (text == text_) return;
    text_ = std::string(text);
    relayout();
}

void TextLabel::setStyle(const TextStyle& style) {
    if (style == style_) return;
    style_ = style;
    relayout();
}

// Like the other single-property setters, this edits a copy and hands it to setStyle(), which
// compares it with the current style and lays out again if something differs.
void TextLabel::setFontFile(std::string_view fontFile) {
    TextStyle s = style_;
    s.fontFile = std::string(fontFile);
    setStyle(s);
}

void TextLabel::setFontSize(float size) {
    TextStyle s = style_;
    s.fontSize = size;
    setStyle(s);
}

void TextLabel::setBold(bool bold) {
    TextStyle s = style_;
    s.bold = bold;
    setStyle(s);
}

void TextLabel::setAlignment(TextAlign align) {
    TextStyle s = style_;
    s.align = align;
    setStyle(s);
}

void TextLabel::setLineHeight(float height) {
    TextStyle s = style_;
    s.lineHeight = height;
    setStyle(s);
}

void TextLabel::setLineSpacing(float spacing) {
    TextStyle s = style_;
    s.lineSpacing = spacing;
    setStyle(s);
}

// No relayout is needed: the shadow takes no part in measuring, and both the label and its letters
// read these fields at each draw.
void TextLabel::enableShadow(Color color, uint8_t opacity, Vec2 offset) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOpacity_ = opacity;
    shadowOffset_ = offset;
}

void TextLabel::disableShadow() {
    shadow_ = false;
}

void TextLabel::relayout() {
    layout_ = FontLibrary::instance().layout(text_, style_);
    // The picture is made when the label is next drawn.
    rendered_ = {};
    renderedValid_ = false;
    setContentSize(layout_.size);
    // The old letters hold indexes into the previous layout, so they are replaced as a set once
    // the new layout is in place.
    if (lettersOn_) {
        dropLetters();
        buildLetters();
    }
}

void TextLabel::dropLetters() {
    for (TextLetter* letter : letters_) {
        // Cleared before removal because a caller may still hold the letter, whose index may no
        // longer exist in the new layout.
        letter->owner_ = nullptr;
        removeChild(letter);
    }
    letters_.clear();
}

void TextLabel::buildLetters() {
    for (size_t i = 0; i < layout_.letters.size(); ++i) {
        auto* letter = new TextLetter(this, i);
        const Rect& box = layout_.letters[i].box;
        letter->setContentSize(box.size);
        // Boxes are y down from the content top; nodes are y up from the bottom.
        letter->setPosition(box.midX(), layout_.size.height - box.midY());
        addChild(letter);
        // Gives up the reference from new, leaving the parent's child list as the owner. The
        // pointers in letters_ do not own, so they last as long as the letters stay children.
        letter->release();
        letters_.push_back(letter);
    }
}

Node* TextLabel::letter(size_t index) {
    if (index >= layout_.letters.size()) return nullptr;
    if (!lettersOn_) {
        lettersOn_ = true;
        buildLetters();
    }
    return letters_[index];
}

Node* TextLabel::letterFromEnd(size_t n) {
    // This check also keeps the unsigned subtraction below from wrapping. With five letters, n = 0
    // gives index 4 and n = 4 gives index 0.
    if (n >= layout_.letters.size()) return nullptr;
    return letter(layout_.letters.size() - 1 - n);
}

void TextLabel::drawImage(Canvas& canvas, const Transform& toWorld, const Image* image, Vec2 offset,
                          float boxHeight, Color color, uint8_t alpha) {
    const float w = float(image->width()), h = float(image->height());
    // Turns a y-down offset from the top into the y-up bottom edge of the picture: a box 40 high,
    // an offset of 5 and a picture 20 high put the bottom at 40 - 5 - 20 = 15.
    const Rect placed(offset.x, boxHeight - offset.y - h, w, h);
    canvas.drawQuad(image, toWorld.corners(placed),
                    {Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}}, color, alpha);
}

void TextLabel::draw(Canvas& canvas, const Transform& nodeToWorld) {
    if (lettersOn_) return;  // the letters draw themselves
    if (!renderedValid_) {
        rendered_ = FontLibrary::instance().render(layout_, style_);
        // Set even when no image came back, so a text without a picture is not rendered again at
        // every draw.
        renderedValid_ = true;
    }
    if (!rendered_.image) return;
    const uint8_t alpha = displayedOpacity();
    const float height = contentSize().height;
    // Drawn first so that the text covers it. The two opacities multiply: 180 under a label at 128
    // gives 180 * 128 / 255 = 90.
    if (shadow_) {
        drawImage(canvas, nodeToWorld * Transform::translation(shadowOffset_),
                  rendered_.image.get(), rendered_.offset, height, shadowColor_,
                  uint8_t(unsigned(shadowOpacity_) * alpha / 255));
    }
    drawImage(canvas, nodeToWorld, rendered_.image.get(), rendered_.offset, height,
              displayedColor(), alpha);
}

// The owner must already hold the layout that index refers to, since the code point is read from
// it here without a range check.
TextLetter::TextLetter(TextLabel* owner, size_t index)
    : owner_(owner), index_(index), codePoint_(owner->layout_.letters[index].codePoint) {
    setAnchor({0.5f, 0.5f});
    text_ = encodeUtf8(std::u32string_view(&codePoint_, 1));
}

void TextLetter::draw(Canvas& canvas, const Transform& nodeToWorld) {
    if (!owner_) return;
    // Rendered once and kept: a change of text or style replaces the letter node, so the glyph
    // never has to be refreshed.
    if (!glyphValid_) {
        glyph_ = FontLibrary::instance().renderLetter(owner_->layout_, index_, owner_->style_);
        glyphValid_ = true;
    }
    if (!glyph_.image) return;
    const uint8_t alpha = displayedOpacity();
    const float height = contentSize().height;
    if (owner_->shadow_) {
        TextLabel::drawImage(canvas, nodeToWorld * Transform::translation(owner_->shadowOffset_),
                             glyph_.image.get(), glyph_.offset, height, owner_->shadowColor_,
                             uint8_t(unsigned(owner_->shadowOpacity_) * alpha / 255));
    }
    TextLabel::drawImage(canvas, nodeToWorld, glyph_.image.get(), glyph_.offset, height,
                         displayedColor(), alpha);
}

}  // namespace engine
