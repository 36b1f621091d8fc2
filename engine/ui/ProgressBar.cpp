/*
 * Reveals part of a sprite's picture, reading the sprite's frame, colour and opacity afresh on
 * each draw. For a bar, draw passes the rectangle from shownBar on as one frame part; for the
 * radial type it cuts the polygon from shownSector into triangles. Both shapes are in node space
 * and go through the same mapping to frame pixels, so the picture stays in place while the shown
 * part grows.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/core/Canvas.h"
#include "engine/ui/FramePart.h"

namespace engine {

ProgressBar::ProgressBar() {
    setAnchor({0.5f, 0.5f});
    setCascadesOpacity(true);
    setCascadesColor(true);
}

ProgressBar* ProgressBar::create(Sprite* sprite) {
    return createWith<ProgressBar>([&](ProgressBar& p) { return p.initWithSprite(sprite); });
}

bool ProgressBar::initWithSprite(Sprite* sprite) {
    if (!sprite) {
        log(LogLevel::Warn, "engine", "progress bar set-up with a null sprite failed");
        return false;
    }
    setSprite(sprite);
    return init();
}

void ProgressBar::setSprite(Sprite* sprite) {
    if (!sprite) {
        log(LogLevel::Warn, "engine", "progress bar: a null sprite ignored");
        return;
    }
    sprite_ = sprite;
    // The size is taken only here: a frame the sprite receives later is stretched over this size.
    if (sprite->frame()) setContentSize(sprite->frame()->size());
}

void ProgressBar::setPercentage(float percent) {
    // NaN would pass through clamp unchanged, because its comparisons are all false, so it is
    // turned into 0 first.
    percent_ = std::clamp(std::isnan(percent) ? 0.0f : percent, 0.0f, 100.0f);
}

Rect ProgressBar::shownBar() const {
    const Size s = contentSize();
    const float p = percent_ / 100;
    // k is the shown share of the axis and m the fixed point that it grows from. Size 200,
    // midpoint 0.5, rate 1 and 25 % give k = 0.25 and m = 100, so 75 to 125 shows; with a midpoint
    // of 0 it is 0 to 50. A rate of 0 makes k = 1 and shows the whole axis.
    auto range = [&](float size, float mid, float rate) {
        const float k = (1 - rate) + rate * p;
        const float m = mid * size;
        return std::pair{m - k * m, m + k * (size - m)};
    };
    auto [x0, x1] = range(s.width, midpoint_.x, rate_.x);
    auto [y0, y1] = range(s.height, midpoint_.y, rate_.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Lists the centre, the top middle, each corner the sweep has passed and the point where it ends.
// A 100 x 100 bar at 50 % gives (50, 50), (50, 100), (100, 100), (100, 0) and (50, 0).
std::vector<Vec2> ProgressBar::shownSector() const {
    const Size s = contentSize();
    if (percent_ <= 0 || s.width <= 0 || s.height <= 0) return {};
    const Vec2 c{s.width / 2, s.height / 2};
    // Angles clockwise from twelve o'clock, in degrees.
    auto boundaryAt = [&](double degrees) {
        const double r = degrees * std::numbers::pi / 180;
        const double dx = std::sin(r), dy = std::cos(r);
        double t = std::numeric_limits<double>::infinity();
        // The ray ends at whichever edge it meets first. A direction almost parallel to an axis
        // skips that division; sine and cosine are never both near 0, so t always ends up finite.
        if (std::fabs(dx) > 1e-12) t = std::min(t, c.x / std::fabs(dx));
        if (std::fabs(dy) > 1e-12) t = std::min(t, c.y / std::fabs(dy));
        return Vec2{float(c.x + dx * t), float(c.y + dy * t)};
    };
    const double sweep = 360.0 * percent_ / 100;
    // The arguments are x before y because the angle is measured from the vertical: 45 degrees for
    // a square, about 63.4 for 200 x 100.
    const double corner = std::atan2(c.x, c.y) * 180 / std::numbers::pi;
    // The corners in clockwise order from twelve o'clock, with their angles.
    const std::pair<double, Vec2> corners[] = {{corner, {s.width, s.height}},
                                               {180 - corner, {s.width, 0}},
                                               {180 + corner, {0, 0}},
                                               {360 - corner, {0, s.height}}};
    std::vector<Vec2> fan{c, {c.x, s.height}};
    for (const auto& [angle, point] : corners) {
        // Strictly less, so a sweep ending exactly on a corner gets that point once, from
        // boundaryAt.
        if (angle < sweep) fan.push_back(point);
    }
    // A full turn ends on the exact starting point, so rounding leaves no gap.
    fan.push_back(sweep >= 360 ? Vec2{c.x, s.height} : boundaryAt(sweep));
    if (reversed_) {
        // Only the outline is mirrored. draw takes texture coordinates from the mirrored points,
        // so the picture itself is not flipped.
        for (Vec2& p : fan) p.x = s.width - p.x;
    }
    return fan;
}

void ProgressBar::draw(Canvas& canvas, const Transform& nodeToWorld) {
    SpriteFrame* frame = sprite_ ? sprite_->frame() : nullptr;
    if (!frame || !frame->image()) return;
    const Color color = detail::multiplyColors(sprite_->color(), displayedColor());
    const uint8_t alpha = detail::multiplyBytes(sprite_->opacity(), displayedOpacity());
    const Size s = contentSize();
    // toFrame divides by both sides.
    if (s.width <= 0 || s.height <= 0) return;
    const Size fs = frame->size();
    // Node space to frame pixels (y down from the frame's top).
    auto toFrame = [&](Vec2 p) {
        return Vec2{p.x / s.width * fs.width, (1 - p.y / s.height) * fs.height};
    };
    if (type_ == Type::Bar) {
        const Rect shown = shownBar();
        // The y axis flips between the two spaces, so the top-left and bottom-right corners are
        // mapped to keep the source width and height positive.
        const Vec2 a = toFrame({shown.minX(), shown.maxY()});
        const Vec2 b = toFrame({shown.maxX(), shown.minY()});
        detail::drawFramePart(canvas, nodeToWorld, *frame, shown, {a.x, a.y, b.x - a.x, b.y - a.y},
                              color, alpha);
        return;
    }
    const std::vector<Vec2> fan = shownSector();
    if (fan.size() < 3) return;
    std::vector<Vertex> vertices;
    auto vertex = [&](Vec2 p) {
        return Vertex{nodeToWorld.apply(p), detail::frameTexCoord(*frame, toFrame(p)), color,
                      alpha};
    };
    // Each triangle joins the centre to two neighbouring outline points, so a fan of five points
    // gives three triangles.
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        vertices.push_back(vertex(fan[0]));
        vertices.push_back(vertex(fan[i]));
        vertices.push_back(vertex(fan[i + 1]));
    }
    canvas.drawTriangles(frame->image(), vertices, BlendMode::Normal);
}

}  // namespace engine
