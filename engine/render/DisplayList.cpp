#include "engine/render/DisplayList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

bool isEmpty(const Rect& r) {
    return !(r.size.width > 0) || !(r.size.height > 0);
}

Rect boundsOf(std::span<const Vertex> vertices) {
    float x0 = vertices[0].position.x, x1 = x0;
    float y0 = vertices[0].position.y, y1 = y0;
    for (const Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool sameVertex(const Vertex& a, const Vertex& b) {
    return a.position == b.position && a.texCoord == b.texCoord && a.color == b.color &&
           a.alpha == b.alpha;
}

// How far the texels of a block that are not clear reach from a point, in texels, with the
// texel that linear filtering reads around each; kept for the last few blocks asked for
// while their pictures live.
class ContentReach {
  public:
    static constexpr size_t kKept = 16;

    double of(const Image& image, int x0, int y0, int x1, int y1, double cx, double cy) {
        for (const Entry& e : kept_)
            if (e.image.get() == &image && e.version == image.version() && e.x0 == x0 &&
                e.y0 == y0 && e.x1 == x1 && e.y1 == y1 && e.cx == cx && e.cy == cy)
                return e.reach;
        double farthest = -1;
        const uint8_t* pixels = image.pixels().data();
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pixels[(size_t(y) * size_t(image.width()) + size_t(x)) * 4 + 3] != 0)
                    farthest = std::max(farthest, std::hypot(x + 0.5 - cx, y + 0.5 - cy));
        // A sample up to a texel and a half away (across a diagonal) still reads it.
        const double reach = farthest < 0 ? 0 : farthest + 1.5;
        Entry e{Weak<Image>(const_cast<Image*>(&image)),
                image.version(),
                x0,
                y0,
                x1,
                y1,
                cx,
                cy,
                reach};
        if (kept_.size() < kKept)
            kept_.push_back(std::move(e));
        else
            kept_[next_++ % kKept] = std::move(e);
        return reach;
    }

  private:
    struct Entry {
        Weak<Image> image;  // not kept alive here; gone, it matches no picture
        uint64_t version;
        int x0, y0, x1, y1;
        double cx, cy, reach;
    };
    std::vector<Entry> kept_;
    size_t next_ = 0;
};

// A turned sprite (a quad of two triangles mapping its picture by one turn and scale) touches
// only the box around the circle its picture's visible texels turn in: for a round picture
// (rays turning behind a cup) far less than the box around its turned corners. `bounds`
// otherwise.
Rect turnedContentBounds(const Image* texture, std::span<const Vertex> v, const Rect& bounds) {
    if (!texture || v.size() != 6 || texture->width() <= 0 || texture->height() <= 0 ||
        texture->pixels().size() < size_t(texture->width()) * texture->height() * 4)
        return bounds;
    // An upright sprite (the common case) in a few comparisons: two edges of its first
    // triangle each keep x and u, or y and v.
    auto upright = [&](const Vertex& a, const Vertex& b) {
        return (a.position.x == b.position.x && a.texCoord.x == b.texCoord.x) ||
               (a.position.y == b.position.y && a.texCoord.y == b.texCoord.y);
    };
    if (int(upright(v[0], v[1])) + int(upright(v[1], v[2])) + int(upright(v[0], v[2])) >= 2)
        return bounds;
    const double w = texture->width(), h = texture->height();
    // position = p0 + J · (texel − t0), in texels of the texture.
    const double tx1 = (v[1].texCoord.x - v[0].texCoord.x) * w,
                 ty1 = (v[1].texCoord.y - v[0].texCoord.y) * h;
    const double tx2 = (v[2].texCoord.x - v[0].texCoord.x) * w,
                 ty2 = (v[2].texCoord.y - v[0].texCoord.y) * h;
    const double det = tx1 * ty2 - tx2 * ty1;
    if (!(std::abs(det) > 1e-9)) return bounds;
    const double px1 = v[1].position.x - v[0].position.x, py1 = v[1].position.y - v[0].position.y;
    const double px2 = v[2].position.x - v[0].position.x, py2 = v[2].position.y - v[0].position.y;
    const double j00 = (px1 * ty2 - px2 * ty1) / det, j01 = (px2 * tx1 - px1 * tx2) / det;
    const double j10 = (py1 * ty2 - py2 * ty1) / det, j11 = (py2 * tx1 - py1 * tx2) / det;
    if (!(std::abs(j01) > 1e-9 || std::abs(j10) > 1e-9)) return bounds;  // not turned
    auto at = [&](double tx, double ty) {
        const double dx = tx - v[0].texCoord.x * w, dy = ty - v[0].texCoord.y * h;
        return Vec2{float(v[0].position.x + j00 * dx + j01 * dy),
                    float(v[0].position.y + j10 * dx + j11 * dy)};
    };
    double u0 = 1e30, u1 = -1e30, t0 = 1e30, t1 = -1e30;
    for (const Vertex& k : v) {
        const double tx = k.texCoord.x * w, ty = k.texCoord.y * h;
        if (!std::isfinite(tx) || !std::isfinite(ty)) return bounds;
        // Both triangles must follow the one mapping.
        const Vec2 p = at(tx, ty);
        if (std::abs(p.x - k.position.x) > 1e-3f * (1 + std::abs(k.position.x)) ||
            std::abs(p.y - k.position.y) > 1e-3f * (1 + std::abs(k.position.y)))
            return bounds;
        u0 = std::min(u0, tx), u1 = std::max(u1, tx), t0 = std::min(t0, ty), t1 = std::max(t1, ty);
    }
    // Every texel a sample inside the sprite reads: a sample at t reads the texels whose
    // centres lie less than one texel away along each axis (past the edges, the edge texels).
    const int x0 = std::clamp(int(std::floor(u0 - 0.5)), 0, int(w) - 1);
    const int x1 = std::clamp(int(std::floor(u1 - 0.5)) + 2, 1, int(w));
    const int y0 = std::clamp(int(std::floor(t0 - 0.5)), 0, int(h) - 1);
    const int y1 = std::clamp(int(std::floor(t1 - 0.5)) + 2, 1, int(h));
    if (x0 >= x1 || y0 >= y1 || double(x1 - x0) * (y1 - y0) > 4e6) return bounds;
    const double cx = (u0 + u1) / 2, cy = (t0 + t1) / 2;
    static ContentReach reaches;
    const double r = reaches.of(*texture, x0, y0, x1, y1, cx, cy);
    const Vec2 c = at(cx, cy);
    const double hx = r * std::hypot(j00, j01), hy = r * std::hypot(j10, j11);
    const Rect circle{float(c.x - hx), float(c.y - hy), float(2 * hx), float(2 * hy)};
    return intersection(bounds, circle);
}

}  // namespace

Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (!(x1 > x0) || !(y1 > y0)) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

void DisplayList::drawTriangles(const Image* texture, std::span<const Vertex> vertices,
                                BlendMode blend) {
    const size_t usable = vertices.size() / 3 * 3;
    if (usable == 0) return;
    vertices = vertices.first(usable);
    Command command;
    command.bounds = turnedContentBounds(texture, vertices, boundsOf(vertices));
    if (!clips_.empty()) {
        command.clip = clips_.back();
        command.bounds = intersection(command.bounds, clips_.back());
        if (isEmpty(command.bounds)) return;  // wholly clipped away
    }
    // The texture is held for as long as the command is: see the header.
    command.texture = const_cast<Image*>(texture);
    command.textureVersion = texture ? texture->version() : 0;
    command.blend = blend;
    command.first = uint32_t(vertices_.size());
    command.count = uint32_t(vertices.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    commands_.push_back(std::move(command));
}

void DisplayList::pushClip(const Rect& rect) {
    clips_.push_back(clips_.empty() ? rect : intersection(rect, clips_.back()));
}

void DisplayList::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void DisplayList::clear() {
    commands_.clear();
    vertices_.clear();
    clips_.clear();
}

void DisplayList::replay(Canvas& target, const std::optional<Rect>& area, size_t first) const {
    for (size_t i = first; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        // Bounds of lines and points may be thin; intersects() keeps edges.
        if (area && !c.bounds.intersects(*area)) continue;
        if (c.clip) target.pushClip(*c.clip);
        target.drawTriangles(c.texture.get(), verticesOf(c), c.blend);
        if (c.clip) target.popClip();
    }
}

size_t DisplayList::sameHead(const DisplayList& other, size_t limit) const {
    const size_t most = std::min({limit, commands_.size(), other.commands_.size()});
    size_t head = 0;
    while (head < most && sameDrawing(commands_[head], other, other.commands_[head])) ++head;
    return head;
}

void DisplayList::assignHead(const DisplayList& other, size_t count) {
    clear();
    count = std::min(count, other.commands_.size());
    commands_.assign(other.commands_.begin(), other.commands_.begin() + long(count));
    const uint32_t end = count ? commands_.back().first + commands_.back().count : 0;
    vertices_.assign(other.vertices_.begin(), other.vertices_.begin() + end);
}

bool DisplayList::sameDrawing(const Command& mine, const DisplayList& other,
                              const Command& theirs) const {
    if (mine.texture.get() != theirs.texture.get() ||
        mine.textureVersion != theirs.textureVersion || mine.blend != theirs.blend ||
        mine.clip != theirs.clip || mine.count != theirs.count)
        return false;
    const Vertex* a = vertices_.data() + mine.first;
    const Vertex* b = other.vertices_.data() + theirs.first;
    for (uint32_t i = 0; i < mine.count; ++i)
        if (!sameVertex(a[i], b[i])) return false;
    return true;
}

std::vector<Rect> DisplayList::changedAreas(const DisplayList& next, size_t* sameTail) const {
    const auto& before = commands_;
    const auto& after = next.commands_;
    // What both frames begin and end with is unchanged; only the middle is compared.
    size_t head = 0;
    while (head < before.size() && head < after.size() &&
           sameDrawing(before[head], next, after[head]))
        ++head;
    size_t tailBefore = before.size(), tailAfter = after.size();
    while (tailBefore > head && tailAfter > head &&
           sameDrawing(before[tailBefore - 1], next, after[tailAfter - 1]))
        --tailBefore, --tailAfter;
    if (sameTail) *sameTail = after.size() - tailAfter;

    // A command that changed only its colour, or moved back, gives the same bounds twice.
    std::vector<Rect> areas;
    auto add = [&](const Rect& r) {
        if (!isEmpty(r) && (areas.empty() || areas.back() != r)) areas.push_back(r);
    };
    if (tailBefore - head == tailAfter - head) {
        // The same number of commands: the changes are where the pairs differ.
        for (size_t i = 0; head + i < tailBefore; ++i) {
            const Command& a = before[head + i];
            const Command& b = after[head + i];
            if (sameDrawing(a, next, b)) continue;
            add(a.bounds);
            add(b.bounds);
        }
    } else {
        for (size_t i = head; i < tailBefore; ++i) add(before[i].bounds);
        for (size_t i = head; i < tailAfter; ++i) add(after[i].bounds);
    }
    return areas;
}

}  // namespace engine
