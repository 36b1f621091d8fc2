/*
 * Turns segments, lines, dots, rings and polygons into a flat list of coloured triangles in the
 * node's space, which grows until it is cleared. Each shape breaks down through quads and fans
 * into one triangle routine that stores three vertices. Drawing leaves that list alone: it copies
 * the vertices into world space, multiplies in the displayed colour and opacity, and hands the
 * copy to the canvas as one untextured batch, so a later move, tint or fade needs no shape drawn
 * again.
 */
#include "engine/ui/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/FramePart.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

uint8_t toByte(float v) {
    // Clamped before scaling, so 1.5 gives 255 instead of wrapping round; 0.5 gives 128.
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Enough segments that a round end looks round at its size.
int arcSegments(float radius, float radians) {
    // A full circle gets 1.5 segments per unit of radius, held between 12 and 96: radius 20 gives
    // 30, while radius 4 gives 6, raised to 12. A shorter arc gets its share of that, rounded up
    // and at least 2.
    const int full = std::clamp(int(std::ceil(radius * 1.5f)), 12, 96);
    return std::max(2, int(std::ceil(full * radians / (2 * kPi))));
}

}  // namespace

DrawNode* DrawNode::create(float lineWidth) {
    DrawNode* node = engine::create<DrawNode>();
    if (node) node->setLineWidth(lineWidth);
    return node;
}

void DrawNode::triangle(Vec2 a, Vec2 b, Vec2 c, Color4F color) {
    const Color rgb{toByte(color.r), toByte(color.g), toByte(color.b)};
    const uint8_t alpha = toByte(color.a);
    for (Vec2 p : {a, b, c}) vertices_.push_back({p, {}, rgb, alpha});
}

void DrawNode::quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color4F color) {
    triangle(a, b, c, color);
    triangle(a, c, d, color);
}

void DrawNode::fan(Vec2 centre, float radius, float from, float to, Color4F color) {
    const int n = arcSegments(radius, to - from);
    Vec2 prev = centre + Vec2{std::cos(from), std::sin(from)} * radius;
    for (int i = 1; i <= n; ++i) {
        // Worked out from i instead of summed step by step, so rounding errors do not build up
        // along the arc.
        const float a = from + (to - from) * float(i) / float(n);
        const Vec2 next = centre + Vec2{std::cos(a), std::sin(a)} * radius;
        triangle(centre, prev, next, color);
        prev = next;
    }
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
    // Written as a negation so that a NaN radius is turned away too.
    if (!(radius > 0)) return;
    const Vec2 d = to - from;
    const float length = d.length();
    // Without a length there is no direction to take a normal from, and the division below would
    // be by zero.
    if (length <= 0) {
        drawDot(from, radius, color);
        return;
    }
    const Vec2 n = Vec2{-d.y, d.x} * (radius / length);  // the left normal, r long
    // From (0, 0) to (10, 0) with radius 2 the normal is (0, 2), and the body spans y from -2 to
    // 2.
    quad(from - n, to - n, to + n, from + n, color);
    // Half discs at both ends, turned outwards.
    const float angle = std::atan2(d.y, d.x);
    fan(to, radius, angle - kPi / 2, angle + kPi / 2, color);
    fan(from, radius, angle + kPi / 2, angle + 3 * kPi / 2, color);
}

void DrawNode::drawLine(Vec2 from, Vec2 to, Color4F color) {
    const Vec2 d = to - from;
    const float length = d.length();
    if (length <= 0 || !(lineWidth_ > 0)) return;
    const Vec2 n = Vec2{-d.y, d.x} * (lineWidth_ / 2 / length);
    quad(from - n, to - n, to + n, from + n, color);
}

void DrawNode::drawDot(Vec2 centre, float radius, Color4F color) {
    if (!(radius > 0)) return;
    fan(centre, radius, 0, 2 * kPi, color);
}

void DrawNode::drawCircle(Vec2 centre, float radius, float width, Color4F color) {
    if (!(radius > 0) || !(width > 0)) return;
    // At this width the ring has no hole left, and the inner radius would be zero or negative.
    if (width >= radius) {
        drawDot(centre, radius, color);
        return;
    }
    // The band lies wholly inside the radius: radius 10 and width 3 fill from 7 to 10.
    const float inner = radius - width;
    const int n = arcSegments(radius, 2 * kPi);
    for (int i = 0; i < n; ++i) {
        const float a0 = 2 * kPi * float(i) / float(n), a1 = 2 * kPi * float(i + 1) / float(n);
        const Vec2 u0{std::cos(a0), std::sin(a0)}, u1{std::cos(a1), std::sin(a1)};
        quad(centre + u0 * inner, centre + u0 * radius, centre + u1 * radius, centre + u1 * inner,
             color);
    }
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, Color4F fill, float borderWidth,
                           Color4F border) {
    if (points.size() < 3) return;
    // Fans out from the first point, n points giving n - 2 triangles, which fits the outline only
    // while the polygon is convex.
    for (size_t i = 1; i + 1 < points.size(); ++i)
        triangle(points[0], points[i], points[i + 1], fill);
    if (!(borderWidth > 0)) return;
    // The modulo closes the outline. The border is centred on the edge, so half its width lies
    // outside the fill, and the round caps fill the corners.
    for (size_t i = 0; i < points.size(); ++i)
        drawSegment(points[i], points[(i + 1) % points.size()], borderWidth / 2, border);
}

void DrawNode::draw(Canvas& canvas, const Transform& nodeToWorld) {
    if (vertices_.empty()) return;
    const Color tint = displayedColor();
    const uint8_t opacity = displayedOpacity();
    std::vector<Vertex> out;
    out.reserve(vertices_.size());
    for (const Vertex& v : vertices_) {
        out.push_back({nodeToWorld.apply(v.position),
                       {},
                       detail::multiplyColors(v.color, tint),
                       detail::multiplyBytes(v.alpha, opacity)});
    }
    canvas.drawTriangles(nullptr, out, BlendMode::Normal);
}

}  // namespace engine
