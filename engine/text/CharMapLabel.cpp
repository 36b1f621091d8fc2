/*
 * Draws text from an image cut into a grid of equal cells, where consecutive characters fill the
 * cells row by row from a start character. Layout turns the text into cell indices and sizes the
 * node to a single row; drawing turns each index back into a column and row of the image. Both
 * depend on the cell check made at initialisation.
 */
#include "engine/text/CharMapLabel.h"

#include "engine/base/Log.h"
#include "engine/core/Canvas.h"
#include "engine/resources/ImageCache.h"
#include "engine/resources/Utf8.h"

namespace engine {

CharMapLabel::CharMapLabel() {
    setAnchor({0.5f, 0.5f});
    setCascadesOpacity(true);
    setCascadesColor(true);
}

CharMapLabel* CharMapLabel::create(std::string_view text, std::string_view imageFile, int cellWidth,
                                   int cellHeight, char32_t startCharacter) {
    return createWith<CharMapLabel>([&](CharMapLabel& label) {
        return label.initWithCells(text, imageFile, cellWidth, cellHeight, startCharacter);
    });
}

bool CharMapLabel::initWithCells(std::string_view text, std::string_view imageFile, int cellWidth,
                                 int cellHeight, char32_t startCharacter) {
    image_ = ImageCache::instance().image(imageFile);
    // With an image kept, each cell side is positive and no larger than the image, so the later
    // divisions are by non-zero values and there is at least one column. Dropping the image makes
    // layout and drawing return early.
    if (image_ && (cellWidth <= 0 || cellHeight <= 0 || cellWidth > image_->width() ||
                   cellHeight > image_->height())) {
        logf(LogLevel::Warn, "engine", "character map \"%.*s\": cells of %d x %d do not fit; empty",
             int(imageFile.size()), imageFile.data(), cellWidth, cellHeight);
        image_ = nullptr;
    }
    cellWidth_ = cellWidth;
    cellHeight_ = cellHeight;
    start_ = startCharacter;
    text_ = std::string(text);
    relayout();
    return init();
}

void CharMapLabel::setText(std::string_view text) {
    if (text == text_) return;
    text_ = std::string(text);
    relayout();
}

void CharMapLabel::relayout() {
    cells_.clear();
    if (!image_) {
        setContentSize({});
        return;
    }
    const int columns = image_->width() / cellWidth_;
    // Only whole cells count; a partial strip at the right or bottom edge is ignored.
    const int count = columns * (image_->height() / cellHeight_);
    for (char32_t c : decodeUtf8(text_)) {
        // Characters outside the map, a newline usually among them, are skipped without leaving a
        // gap. Testing `c < start_` first keeps the unsigned subtraction from wrapping.
        if (c < start_ || c - start_ >= char32_t(count)) continue;
        cells_.push_back(int(c - start_));
    }
    setContentSize(
        {float(cells_.size()) * float(cellWidth_), cells_.empty() ? 0.f : float(cellHeight_)});
}

void CharMapLabel::draw(Canvas& canvas, const Transform& nodeToWorld) {
    if (!image_ || cells_.empty()) return;
    const int columns = image_->width() / cellWidth_;
    const float w = float(image_->width()), h = float(image_->height());
    const Color color = displayedColor();
    const uint8_t alpha = displayedOpacity();
    for (size_t i = 0; i < cells_.size(); ++i) {
        // With 10 columns of 16 x 16 cells, index 12 is column 2, row 1, so its source starts at
        // pixel (32, 16).
        const float sx = float(cells_[i] % columns * cellWidth_);
        const float sy = float(cells_[i] / columns * cellHeight_);
        const float u0 = sx / w, u1 = (sx + float(cellWidth_)) / w;
        const float vTop = sy / h, vBottom = (sy + float(cellHeight_)) / h;
        const Rect placed(float(i) * float(cellWidth_), 0, float(cellWidth_), float(cellHeight_));
        canvas.drawQuad(image_.get(), nodeToWorld.corners(placed),
                        {Vec2{u0, vBottom}, Vec2{u1, vBottom}, Vec2{u1, vTop}, Vec2{u0, vTop}},
                        color, alpha);
    }
}

}  // namespace engine
