/*
 * Fits the frame picture into the window with its proportions kept, and takes window points back
 * through that same rectangle, so a touch lands on what is drawn under it.
 */
#include "engine/desktop/ViewMapping.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect ViewMapping::frameArea() const {
    if (frame.width <= 0 || frame.height <= 0 || window.width <= 0 || window.height <= 0) return {};
    if (frame == window) return {0, 0, int(frame.width), int(frame.height)};
    // The tighter axis decides: an 800x600 frame in a 1000x600 window gets scale 1 and starts at x
    // 100.
    const float scale = std::min(window.width / frame.width, window.height / frame.height);
    // Rounding can reach 0 in a very narrow window; the minimum of 1 keeps toDesign's divisors
    // above zero.
    const int w = std::max(1, int(std::lround(frame.width * scale)));
    const int h = std::max(1, int(std::lround(frame.height * scale)));
    return {(int(window.width) - w) / 2, (int(window.height) - h) / 2, w, h};
}

float ViewMapping::pixelsPerUnit() const {
    return visible.width > 0 ? frame.width / visible.width : 1.0f;
}

Vec2 ViewMapping::toDesign(Vec2 p) const {
    const PixelRect area = frameArea();
    if (area.empty()) return {};
    const float fx = (p.x - float(area.x)) * frame.width / float(area.width);
    const float fy = (p.y - float(area.y)) * frame.height / float(area.height);
    const float s = pixelsPerUnit();
    return {fx / s, (frame.height - fy) / s};
}

}  // namespace engine
