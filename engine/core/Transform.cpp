#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

Transform Transform::rotation(float degrees) {
    // Exact quarter turns keep boxes of cells at 90 degrees free of rounding noise.
    double r = std::fmod(double(degrees), 360.0);
    if (r < 0) r += 360.0;
    double s, co;
    if (r == 0) {
        s = 0, co = 1;
    } else if (r == 90) {
        s = 1, co = 0;
    } else if (r == 180) {
        s = 0, co = -1;
    } else if (r == 270) {
        s = -1, co = 0;
    } else {
        double rad = r * std::numbers::pi / 180.0;
        s = std::sin(rad), co = std::cos(rad);
    }
    // Clockwise in a y-up space: (x, y) -> (x cos + y sin, -x sin + y cos).
    return {float(co), float(-s), float(s), float(co), 0, 0};
}

Transform Transform::inverse() const {
    float det = a * d - b * c;
    if (det == 0) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

std::array<Vec2, 4> Transform::corners(const Rect& r) const {
    return {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.maxX(), r.maxY()}),
            apply({r.minX(), r.maxY()})};
}

Rect Transform::applyToRect(const Rect& r) const {
    auto p = corners(r);
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
