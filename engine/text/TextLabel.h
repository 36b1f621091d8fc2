#pragma once
// A TrueType label: a text in a font file at a size, laid out by the font library (explicit
// line breaks, line height or spacing, alignment, no wrapping). Its content size is the
// measured text, right after set-up and after every change. It draws white glyphs multiplied
// by its displayed colour and opacity, with an optional shadow behind.
//
// Letters: `letter(i)` turns the label into one node per letter (code points from the start,
// spaces included, "\n" not), each with its own scale, opacity and colour; changing one
// moves no other. `setText` builds the letters anew with default properties.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"
#include "engine/resources/FontLibrary.h"

namespace engine {

class TextLetter;

class TextLabel : public Node {
  public:
    static constexpr Color kShadowColor{0, 0, 0};
    static constexpr uint8_t kShadowOpacity = 180;
    static constexpr Vec2 kShadowOffset{0, -6};

    TextLabel();
    ~TextLabel() override;

    static TextLabel* create(std::string_view text, const TextStyle& style);
    static TextLabel* create(std::string_view text, std::string_view fontFile, float fontSize);
    // Set-up for kinds derived from a label.
    bool initWithStyle(std::string_view text, const TextStyle& style);

    // Measures a text as a label in that style would, without making one.
    static Size measure(std::string_view text, const TextStyle& style);

    void setText(std::string_view text);
    const std::string& text() const { return text_; }

    void setStyle(const TextStyle& style);
    const TextStyle& style() const { return style_; }
    void setFontFile(std::string_view fontFile);
    void setFontSize(float size);
    float fontSize() const { return style_.fontSize; }
    void setBold(bool bold);
    void setAlignment(TextAlign align);
    TextAlign alignment() const { return style_.align; }
    // Slot height per line (0: the font's line skip) and extra space between slots.
    void setLineHeight(float height);
    void setLineSpacing(float spacing);

    // A shadow is an offset copy behind the text in its own colour; the label's opacity
    // applies to it, the label's colour does not.
    void enableShadow(Color color = kShadowColor, uint8_t opacity = kShadowOpacity,
                      Vec2 offset = kShadowOffset);
    void disableShadow();
    bool hasShadow() const { return shadow_; }

    // Letters counted in code points, "\n" excluded.
    size_t letterCount() const { return layout_.letters.size(); }
    // The node of letter `index`, or null outside the text.
    Node* letter(size_t index);
    // The node of the letter `n` from the end (0 = the last), or null.
    Node* letterFromEnd(size_t n);

    void draw(Canvas& canvas, const Transform& nodeToWorld) override;
    std::optional<std::string_view> shownText() const override { return std::string_view(text_); }

  private:
    friend class TextLetter;

    void relayout();
    void buildLetters();
    void dropLetters();
    // Draws `image` placed at `offset` (top-left, y down) from the top-left of a box of height
    // `boxHeight`, in a space that `toWorld` maps to the canvas.
    static void drawImage(Canvas& canvas, const Transform& toWorld, const Image* image, Vec2 offset,
                          float boxHeight, Color color, uint8_t alpha);

    std::string text_;
    TextStyle style_;
    TextLayout layout_;
    TextImage rendered_;
    bool renderedValid_ = false;
    bool shadow_ = false;
    Color shadowColor_ = kShadowColor;
    uint8_t shadowOpacity_ = kShadowOpacity;
    Vec2 shadowOffset_ = kShadowOffset;
    bool lettersOn_ = false;
    std::vector<TextLetter*> letters_;
};

// One letter of a label split into letters: its content box is the letter's advance by the
// line's font box, its anchor the centre, so it scales about its own centre.
class TextLetter : public Node {
  public:
    TextLetter(TextLabel* owner, size_t index);
    char32_t codePoint() const { return codePoint_; }
    void draw(Canvas& canvas, const Transform& nodeToWorld) override;
    std::optional<std::string_view> shownText() const override { return std::string_view(text_); }

  private:
    friend class TextLabel;
    TextLabel* owner_;
    size_t index_;
    char32_t codePoint_;
    std::string text_;
    TextImage glyph_;
    bool glyphValid_ = false;
};

}  // namespace engine
