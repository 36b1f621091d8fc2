#pragma once
// Keeps the picture of the last frame and brings it up to date with the next one by
// redrawing only the areas whose drawing changed: a still screen costs a comparison, a
// moving sprite the pixels around it. The desktop window shows this picture.

#include <vector>

#include "engine/base/Image.h"
#include "engine/render/DisplayList.h"
#include "engine/render/PixelRect.h"

namespace engine {

class FrameRenderer {
  public:
    // A frame of `pixels` (rounded down to whole pixels), `pixelsPerUnit` pixels per design
    // unit, the design origin at its bottom-left corner.
    FrameRenderer(Size pixels, float pixelsPerUnit);

    // The list to draw the next frame into (emptied).
    DisplayList& beginFrame();
    // Redraws what changed since the last finished frame, or everything after `invalidate`;
    // returns the pixel areas that were redrawn (empty when the picture is unchanged).
    const std::vector<PixelRect>& finishFrame();
    // The next frame is drawn whole.
    void invalidate() { whole_ = true; }

    const Image& image() const { return *image_; }
    float pixelsPerUnit() const { return scale_; }
    // Pixels redrawn by the last frame.
    long long redrawnPixels() const;

    // The background under everything drawn.
    static constexpr Color kBackground = Color::black();

  private:
    void redraw(const PixelRect& area);

    Strong<Image> image_;
    float scale_;
    DisplayList lists_[2];
    int current_ = 0;  // the list being drawn; the other holds the last frame
    bool whole_ = true;
    std::vector<PixelRect> redrawn_;
};

}  // namespace engine
