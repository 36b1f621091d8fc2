/*
 * Checks that a command's vertices form an upright rectangle, maps its edges to pixels and, for a
 * texture, maps those pixels back to the block of texels they read. That block is searched for
 * opaque rectangles, which are mapped forward again to pixels. allOf runs these steps and of takes
 * its first result. An empty result means that no cover was found, not that the command leaves the
 * pixels alone. Search results are kept between calls by picture, version and block, without a
 * lock.
 */
#include "engine/render/OpaqueCover.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

namespace engine {

namespace {

constexpr size_t kKeptBlocks = 64;

// An upright rectangle drawn as two triangles: its design corners and the texture
// coordinates along each axis (u follows x alone, v follows y alone).
struct UprightQuad {
    float x0, x1, y0, y1;  // x0 < x1, y0 < y1
    float u0, u1, v0, v1;  // at x0, x1, y0, y1
};

// Gives false unless the six vertices sit exactly on the four corners. Every edge then has at
// least one vertex, so all of q's texture coordinates are set on success; after false, q may be
// half filled.
bool uprightQuad(std::span<const Vertex> v, UprightQuad& q) {
    if (v.size() != 6) return false;
    q.x0 = q.x1 = v[0].position.x;
    q.y0 = q.y1 = v[0].position.y;
    for (const Vertex& p : v) {
        q.x0 = std::min(q.x0, p.position.x), q.x1 = std::max(q.x1, p.position.x);
        q.y0 = std::min(q.y0, p.position.y), q.y1 = std::max(q.y1, p.position.y);
    }
    // Negated comparisons also refuse a NaN taken from the first vertex; one in a later vertex
    // fails the edge tests below.
    if (!(q.x1 > q.x0) || !(q.y1 > q.y0)) return false;
    bool seenX0 = false, seenX1 = false, seenY0 = false, seenY1 = false;
    for (const Vertex& p : v) {
        const bool atX0 = p.position.x == q.x0, atY0 = p.position.y == q.y0;
        if (!atX0 && p.position.x != q.x1) return false;
        if (!atY0 && p.position.y != q.y1) return false;
        float& u = atX0 ? q.u0 : q.u1;
        bool& seenU = atX0 ? seenX0 : seenX1;
        // The first vertex on an edge sets its coordinate and later ones must equal it, which is
        // what lets allOf treat u as linear in x alone.
        if (seenU && u != p.texCoord.x) return false;
        u = p.texCoord.x, seenU = true;
        float& t = atY0 ? q.v0 : q.v1;
        bool& seenV = atY0 ? seenY0 : seenY1;
        if (seenV && t != p.texCoord.y) return false;
        t = p.texCoord.y, seenV = true;
    }
    // Each triangle leaves out one corner; they tile the rectangle when those are opposite.
    auto missing = [&](const Vertex* t) {
        // Corners are numbered 0 to 3, bit 0 for x1 and bit 1 for y1, so opposite corners differ
        // in both bits. Corners 0, 1, 2 give mask 7 and leave out 3; corners 1, 2, 3 leave out 0;
        // and 3 ^ 0 is 3.
        unsigned corners = 0;
        for (int k = 0; k < 3; ++k)
            corners |=
                1u << ((t[k].position.x == q.x1 ? 1 : 0) + (t[k].position.y == q.y1 ? 2 : 0));
        return std::popcount(corners) == 3 ? std::countr_zero(15u & ~corners) : -1;
    };
    const int a = missing(v.data()), b = missing(v.data() + 3);
    return a >= 0 && b >= 0 && (a ^ b) == 3;
}

// The pixels whose centres lie at least a pixel inside [lo, hi] (pixel coordinates).
void inside(double lo, double hi, int& first, int& last) {
    // Both ends are inclusive. An edge pair 10 and 20 gives 11 to 18, one pixel less on each side
    // than the 10 to 19 it covers.
    first = int(std::ceil(lo + 0.5));
    last = int(std::floor(hi - 1.5));
}

}  // namespace

// The block must lie inside the image. The returned reference lasts until the next call that adds
// an entry, which may move the vector or overwrite a slot.
const OpaqueCovers::Opaque& OpaqueCovers::opaqueRects(const Image& image, int x0, int x1, int y0,
                                                      int y1) {
    for (const Opaque& o : kept_)
        if (o.image.get() == &image && o.version == image.version() && o.x0 == x0 && o.x1 == x1 &&
            o.y0 == y0 && o.y1 == y1)
            return o;
    Opaque found{const_cast<Image*>(&image), image.version(), x0, x1, y0, y1, {}};
    const uint8_t* pixels = image.pixels().data();
    const size_t width = size_t(image.width()), columns = size_t(x1 - x0);
    std::vector<uint8_t> opaque(columns * size_t(y1 - y0));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            opaque[size_t(y - y0) * columns + size_t(x - x0)] =
                pixels[(size_t(y) * width + size_t(x)) * 4 + 3] == 255;
    // Row by row, how many opaque texels stand in each column down to this row; the largest
    // rectangle under those heights, with a stack of rising heights. Each one found is taken
    // out before looking for the next.
    std::vector<int> height(columns + 1);  // and a last column of 0 that ends all
    std::vector<int> rising;
    for (size_t k = 0; k < kMostRects; ++k) {
        std::fill(height.begin(), height.end(), 0);
        long long best = 0;
        TexelRect rect;
        for (int y = y0; y < y1; ++y) {
            const uint8_t* row = opaque.data() + size_t(y - y0) * columns;
            for (size_t i = 0; i < columns; ++i) height[i] = row[i] ? height[i] + 1 : 0;
            rising.clear();
            for (int i = 0; i <= x1 - x0; ++i) {
                // A column is popped once a height no greater arrives, and its rectangle reaches
                // from just after the new top of the stack up to i. Heights 2, 3, 1: at the 1, the
                // 3 gives 3 × 1 = 3, then the 2 gives 2 × 2 = 4; the final 0 pops the 1 for 1 × 3
                // = 3, so 4 wins.
                while (!rising.empty() && height[size_t(rising.back())] >= height[size_t(i)]) {
                    const int h = height[size_t(rising.back())];
                    rising.pop_back();
                    const int from = rising.empty() ? 0 : rising.back() + 1;
                    if ((long long)h * (i - from) > best) {
                        best = (long long)h * (i - from);
                        rect = {x0 + from, x0 + i, y + 1 - h, y + 1};
                    }
                }
                rising.push_back(i);
            }
        }
        // Also stops when no opaque texel is left, as rect is then still all zeros.
        if (rect.to - rect.from < 4 || rect.bottom - rect.top < 4) break;
        found.rects.push_back(rect);
        for (int y = rect.top; y < rect.bottom; ++y)
            std::fill_n(opaque.begin() + long(size_t(y - y0) * columns + size_t(rect.from - x0)),
                        rect.to - rect.from, uint8_t(0));
    }
    if (kept_.size() < kKeptBlocks) {
        kept_.push_back(std::move(found));
        return kept_.back();
    }
    Opaque& slot = kept_[next_];
    next_ = (next_ + 1) % kKeptBlocks;
    slot = std::move(found);
    return slot;
}

std::vector<PixelRect> OpaqueCovers::allOf(const DisplayList& list,
                                           const DisplayList::Command& command, float pixelsPerUnit,
                                           int frameHeight) {
    if (command.blend != BlendMode::Normal) return {};
    const std::span<const Vertex> vertices = list.verticesOf(command);
    if (vertices.empty()) return {};
    for (const Vertex& v : vertices)
        if (v.alpha != 255 || !(v.color == vertices[0].color)) return {};
    UprightQuad q;
    if (!uprightQuad(vertices, q)) return {};

    const double s = pixelsPerUnit, h = frameHeight;
    // Design y runs upwards and pixel rows downwards, so the top comes from y1: in a frame 100
    // high at scale 2, y1 = 30 gives row 40.
    const double left = q.x0 * s, right = q.x1 * s, top = h - q.y1 * s, bottom = h - q.y0 * s;
    int i0, i1, j0, j1;
    inside(left, right, i0, i1);
    inside(top, bottom, j0, j1);
    if (command.clip) {
        int c0, c1, r0, r1;
        inside(command.clip->minX() * s, command.clip->maxX() * s, c0, c1);
        inside(h - command.clip->maxY() * s, h - command.clip->minY() * s, r0, r1);
        i0 = std::max(i0, c0), i1 = std::min(i1, c1), j0 = std::max(j0, r0), j1 = std::min(j1, r1);
    }
    if (i0 > i1 || j0 > j1) return {};

    const Image* texture = command.texture.get();
    if (texture) {
        const int w = texture->width(), th = texture->height();
        if (w <= 0 || th <= 0 || texture->pixels().size() < size_t(w) * size_t(th) * 4) return {};
        // Texel coordinates (centres at whole numbers) at pixel centres: t = a + b · X.
        const double bx = (double(q.u1) - q.u0) * w / (right - left);
        // A 64-texel picture with u from 0 to 1 drawn from x 100 to 164 has bx = 1 and ax =
        // -100.5, so the centre of pixel 100, at 100.5, reads texel 0.
        const double ax = double(q.u0) * w - 0.5 - left * bx;
        const double by = (double(q.v0) - q.v1) * th / (bottom - top);
        const double ay = double(q.v1) * th - 0.5 - top * by;
        auto span = [](double a, double b, int p0, int p1, int size, int& t0, int& t1) {
            const double e0 = a + b * (p0 + 0.5), e1 = a + b * (p1 + 0.5);
            // Filtering at e reads texels floor(e) and floor(e) + 1; one more is taken on each
            // side. Values from 10 to 20 give 9 to 22, held within the picture as the sampler
            // clamps there too.
            t0 = std::clamp(int(std::floor(std::min(e0, e1))) - 1, 0, size - 1);
            t1 = std::clamp(int(std::floor(std::max(e0, e1))) + 2, 0, size - 1);
        };
        int c0, c1, r0, r1;
        span(ax, bx, i0, i1, w, c0, c1);
        span(ay, by, j0, j1, th, r0, r1);
        const Opaque& opaque = opaqueRects(*texture, c0, c1 + 1, r0, r1 + 1);
        // Only the pixels that read opaque texels, with a texel and a pixel to spare.
        auto narrow = [](double a, double b, int from, int to, int& p0, int& p1) {
            // With a = -0.5, b = 1 and texels [10, 30), lo is 11.5 and hi 27.5, giving pixels 13
            // to 25, which read texels 13 to 26. A mirrored picture has a negative b, hence the
            // min and max.
            const double lo = (from + 1 - a) / b, hi = (to - 3 - a) / b;
            p0 = std::max(p0, int(std::ceil(std::min(lo, hi))) + 1);
            p1 = std::min(p1, int(std::floor(std::max(lo, hi))) - 2);
        };
        std::vector<PixelRect> rects;
        for (const TexelRect& t : opaque.rects) {
            int p0 = i0, p1 = i1, q0 = j0, q1 = j1;
            // A rectangle as wide as the block needs no cut across, since no pixel here reads
            // beyond the block.
            if (t.from > c0 || t.to < c1 + 1) narrow(ax, bx, t.from, t.to, p0, p1);
            if (t.top > r0 || t.bottom < r1 + 1) narrow(ay, by, t.top, t.bottom, q0, q1);
            if (p0 <= p1 && q0 <= q1) rects.push_back({p0, q0, p1 - p0 + 1, q1 - q0 + 1});
        }
        // Sorted again because the cuts above and the scale can change which is largest, and of
        // relies on the first.
        std::stable_sort(rects.begin(), rects.end(), [](const PixelRect& x, const PixelRect& y) {
            return x.area() > y.area();
        });
        return rects;
    }
    return {{i0, j0, i1 - i0 + 1, j1 - j0 + 1}};
}

PixelRect OpaqueCovers::of(const DisplayList& list, const DisplayList::Command& command,
                           float pixelsPerUnit, int frameHeight) {
    const std::vector<PixelRect> rects = allOf(list, command, pixelsPerUnit, frameHeight);
    return rects.empty() ? PixelRect{} : rects.front();
}

}  // namespace engine
