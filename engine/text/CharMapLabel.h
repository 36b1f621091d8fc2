#pragma once
// A label drawn from an image of equal cells: the glyph of character c is cell (c - start) in
// row-major order. Content size is the number of drawn characters x the cell width by the cell
// height; characters outside the image are skipped. A missing image gives an empty label.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Image.h"
#include "engine/core/Node.h"

namespace engine {

class CharMapLabel : public Node {
  public:
    CharMapLabel();

    // Never null: a picture that cannot be loaded leaves the label empty (with a log line).
    static CharMapLabel* create(std::string_view text, std::string_view imageFile, int cellWidth,
                                int cellHeight, char32_t startCharacter);
    bool initWithCells(std::string_view text, std::string_view imageFile, int cellWidth,
                       int cellHeight, char32_t startCharacter);

    void setText(std::string_view text);
    const std::string& text() const { return text_; }

    void draw(Canvas& canvas, const Transform& nodeToWorld) override;
    std::optional<std::string_view> shownText() const override { return std::string_view(text_); }

  private:
    void relayout();

    std::string text_;
    Strong<Image> image_;
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    char32_t start_ = 0;
    // The cells drawn, left to right.
    std::vector<int> cells_;
};

}  // namespace engine
