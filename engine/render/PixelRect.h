#pragma once
// A rectangle of whole pixels in an image, x to the right and y downwards (row 0 at the top),
// as the rasteriser, the frame differ and the window presenter count them.

#include <algorithm>
#include <ostream>

namespace engine {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return x + width; }    // exclusive
    constexpr int bottom() const { return y + height; }  // exclusive
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    constexpr long long area() const { return empty() ? 0 : (long long)width * height; }

    constexpr PixelRect intersect(const PixelRect& o) const {
        const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const int x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
        if (x1 <= x0 || y1 <= y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    constexpr PixelRect unite(const PixelRect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        const int x1 = std::max(right(), o.right()), y1 = std::max(bottom(), o.bottom());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool overlaps(const PixelRect& o) const { return !intersect(o).empty(); }
    constexpr bool operator==(const PixelRect&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const PixelRect& r) {
    return os << "px{" << r.x << ", " << r.y << " " << r.width << " x " << r.height << "}";
}

}  // namespace engine
