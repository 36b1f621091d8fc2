#pragma once
// A 2D affine transform: p' = (a·x + c·y + tx, b·x + d·y + ty). `A * B` applies B first.

#include <array>

#include "engine/base/Geometry.h"

namespace engine {

struct Transform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Transform identity() { return {}; }
    static Transform translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Transform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Degrees, positive = clockwise (y up).
    static Transform rotation(float degrees);

    Transform operator*(const Transform& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies only the linear part (for directions and offsets).
    Vec2 applyToVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The inverse; a singular transform (a scale of 0) inverts to identity.
    Transform inverse() const;
    // The axis-aligned box around the transformed rectangle.
    Rect applyToRect(const Rect& r) const;
    // The four corners of the transformed rectangle: bottom-left, bottom-right, top-right,
    // top-left of the source.
    std::array<Vec2, 4> corners(const Rect& r) const;

    bool operator==(const Transform&) const = default;
};

}  // namespace engine
