#pragma once
// A label drawn from a bitmap font (".fnt" descriptor and its page image). Content size is the
// widest line's advance sum by lines x the font's line height. A character the font lacks is
// skipped with one log line; a missing or malformed font gives an empty label and a log line.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"
#include "engine/resources/BitmapFont.h"

namespace engine {

class BitmapFontLabel : public Node {
  public:
    BitmapFontLabel();

    // Never null: a font that cannot be loaded leaves the label empty.
    static BitmapFontLabel* create(std::string_view text, std::string_view fontFile);
    bool initWithFont(std::string_view text, std::string_view fontFile);

    void setText(std::string_view text);
    const std::string& text() const { return text_; }
    const BitmapFont* font() const { return font_.get(); }

    void draw(Canvas& canvas, const Transform& nodeToWorld) override;
    std::optional<std::string_view> shownText() const override { return std::string_view(text_); }

  private:
    struct Quad {
        Rect rect;    // node space, y up
        Rect source;  // page pixels, y down
    };
    void relayout();

    std::string text_;
    Strong<BitmapFont> font_;
    std::vector<Quad> quads_;
};

}  // namespace engine
