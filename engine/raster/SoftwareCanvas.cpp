/*
 * Fills triangles pixel by pixel into an image of four bytes a pixel. Vertices go from the y-up
 * view to y-down pixels, then fillTriangle finds the covered pixel centres inside the current
 * clip, interpolates the vertex colours, multiplies in the sampled texture and blends the result.
 * Clips are stored in pixels, already cut by those beneath them, so the top one alone decides.
 * Colour passes between these steps unmultiplied; sampling and blending premultiply it only for
 * their own sums.
 */
#include "engine/raster/SoftwareCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Twice the signed area of (a, b, p); positive when p lies on the inner side of a → b for
// the orientation the rasteriser brings every triangle into.
float edge(float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Pixels whose centre lies exactly on a shared edge belong to one triangle only: the one
// for which it is a top or left edge (y down).
bool isTopLeft(float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    // With positive area and y down, an edge going right has the inside below it, so it is a top
    // edge; one going up has the inside to its right, so it is a left edge.
    return dy < 0 || (dy == 0 && dx > 0);
}

}  // namespace

// A view without width or height gets scale 0 instead of a division by zero; triangles then
// collapse to zero area and are skipped. The target is held by reference and must outlive the
// canvas.
SoftwareCanvas::SoftwareCanvas(Image& target, Rect view)
    : target_(target),
      view_(view),
      scaleX_(view.size.width > 0 ? float(target.width()) / view.size.width : 0),
      scaleY_(view.size.height > 0 ? float(target.height()) / view.size.height : 0) {}

SoftwareCanvas::SoftwareCanvas(Image& target)
    : SoftwareCanvas(target, Rect{0, 0, float(target.width()), float(target.height())}) {}

void SoftwareCanvas::clear(Color color, uint8_t alpha) {
    auto& px = target_.pixels();
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        px[i] = color.r, px[i + 1] = color.g, px[i + 2] = color.b, px[i + 3] = alpha;
    }
    target_.touch();
}

SoftwareCanvas::PixelRect SoftwareCanvas::clipRect() const {
    if (clips_.empty()) return {0, 0, target_.width(), target_.height()};
    return clips_.back();
}

void SoftwareCanvas::pushClip(const Rect& rect) {
    // The pixels whose centres lie inside the rectangle.
    const float x0 = (rect.minX() - view_.minX()) * scaleX_;
    const float x1 = (rect.maxX() - view_.minX()) * scaleX_;
    const float y0 = (view_.maxY() - rect.maxY()) * scaleY_;
    const float y1 = (view_.maxY() - rect.minY()) * scaleY_;
    // At scale 1, edges at 2.3 and 5.5 give ceil(1.8) = 2 and ceil(5.0) = 5, so pixels 2 to 4. A
    // centre exactly on the near edge is in, one on the far edge is out.
    PixelRect r{int(std::ceil(x0 - 0.5f)), int(std::ceil(y0 - 0.5f)), int(std::ceil(x1 - 0.5f)),
                int(std::ceil(y1 - 0.5f))};
    const PixelRect c = clipRect();
    // The first clip is cut to the whole image and later ones to the clip before, which keeps
    // drawing inside the target; blendPixel indexes its pixels without a bounds check.
    r = {std::max(r.x0, c.x0), std::max(r.y0, c.y0), std::min(r.x1, c.x1), std::min(r.y1, c.y1)};
    // A rectangle that misses the current clip becomes empty, not inverted, and is still pushed so
    // that its popClip matches.
    r.x1 = std::max(r.x1, r.x0);
    r.y1 = std::max(r.y1, r.y0);
    clips_.push_back(r);
}

void SoftwareCanvas::popClip() {
    if (clips_.empty()) {
        log(LogLevel::Warn, "engine", "popClip without a pushed clip ignored");
        return;
    }
    clips_.pop_back();
}

SoftwareCanvas::PixelVertex SoftwareCanvas::toPixels(const Vertex& v) const {
    return {(v.position.x - view_.minX()) * scaleX_,
            (view_.maxY() - v.position.y) * scaleY_,
            v.texCoord.x,
            v.texCoord.y,
            v.color.r / 255.f,
            v.color.g / 255.f,
            v.color.b / 255.f,
            v.alpha / 255.f};
}

void SoftwareCanvas::drawTriangles(const Image* texture, std::span<const Vertex> vertices,
                                   BlendMode blend) {
    // An empty texture has no texel to read and would give sample a clamp range that ends before
    // it starts.
    if (texture && (texture->width() <= 0 || texture->height() <= 0)) return;
    // One or two vertices left over after the last full triangle are ignored.
    for (size_t i = 0; i + 2 < vertices.size(); i += 3)
        fillTriangle(texture, toPixels(vertices[i]), toPixels(vertices[i + 1]),
                     toPixels(vertices[i + 2]), blend);
    target_.touch();
}

void SoftwareCanvas::fillTriangle(const Image* texture, PixelVertex a, PixelVertex b, PixelVertex c,
                                  BlendMode blend) {
    float area = edge(a.x, a.y, b.x, b.y, c.x, c.y);
    if (area == 0 || std::isnan(area)) return;
    // Swapping two corners flips the sign of the area, so triangles of either winding are filled
    // and the inside is where the edge values are positive.
    if (area < 0) {
        std::swap(b, c);
        area = -area;
    }
    const PixelRect clip = clipRect();
    const int x0 = std::max(clip.x0, int(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(clip.x1, int(std::ceil(std::max({a.x, b.x, c.x}))) + 1);
    const int y0 = std::max(clip.y0, int(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(clip.y1, int(std::ceil(std::max({a.y, b.y, c.y}))) + 1);
    const bool tlA = isTopLeft(b.x, b.y, c.x, c.y);  // the edge opposite a
    const bool tlB = isTopLeft(c.x, c.y, a.x, a.y);
    const bool tlC = isTopLeft(a.x, a.y, b.x, b.y);
    for (int y = y0; y < y1; ++y) {
        const float py = float(y) + 0.5f;
        for (int x = x0; x < x1; ++x) {
            const float px = float(x) + 0.5f;
            const float wa = edge(b.x, b.y, c.x, c.y, px, py);
            const float wb = edge(c.x, c.y, a.x, a.y, px, py);
            const float wc = edge(a.x, a.y, b.x, b.y, px, py);
            if (wa < 0 || wb < 0 || wc < 0) continue;
            // Without this tie rule, a translucent quad would blend the pixels centred on its
            // diagonal twice.
            if ((wa == 0 && !tlA) || (wb == 0 && !tlB) || (wc == 0 && !tlC)) continue;
            // The three edge values add up to the area, so these weights add up to 1: values 2, 3
            // and 5 in an area of 10 give 0.2, 0.3 and 0.5.
            const float fa = wa / area, fb = wb / area, fc = wc / area;
            float src[4] = {fa * a.r + fb * b.r + fc * c.r, fa * a.g + fb * b.g + fc * c.g,
                            fa * a.b + fb * b.b + fc * c.b, fa * a.a + fb * b.a + fc * c.a};
            if (texture) {
                float t[4];
                sample(*texture, fa * a.u + fb * b.u + fc * c.u, fa * a.v + fb * b.v + fc * c.v, t);
                for (int k = 0; k < 4; ++k) src[k] *= t[k];
            }
            blendPixel(x, y, src, blend);
        }
    }
}

void SoftwareCanvas::sample(const Image& texture, float u, float v, float out[4]) const {
    const int w = texture.width(), h = texture.height();
    // Texel centres lie at half units, hence the shift by 0.5. In a texture 4 wide, u = 0.5 gives
    // fx = 1.5: texels 1 and 2, half of each.
    const float fx = u * float(w) - 0.5f, fy = v * float(h) - 0.5f;
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const float tx = fx - float(ix), ty = fy - float(iy);
    const auto& px = texture.pixels();
    // Filtered on premultiplied values, so transparent texels add no colour of their own.
    float sum[4] = {0, 0, 0, 0};
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const int sx = std::clamp(ix + i, 0, w - 1), sy = std::clamp(iy + j, 0, h - 1);
            const float weight = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
            const uint8_t* p = &px[(size_t(sy) * size_t(w) + size_t(sx)) * 4];
            const float alpha = p[3] / 255.f;
            sum[0] += weight * alpha * p[0] / 255.f;
            sum[1] += weight * alpha * p[1] / 255.f;
            sum[2] += weight * alpha * p[2] / 255.f;
            sum[3] += weight * alpha;
        }
    }
    if (sum[3] <= 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    // Dividing by the summed alpha makes the colour straight again: an opaque red and a clear
    // texel, half each, sum to red 0.5 and alpha 0.5, which comes out as full red at alpha 0.5.
    out[0] = sum[0] / sum[3];
    out[1] = sum[1] / sum[3];
    out[2] = sum[2] / sum[3];
    out[3] = sum[3];
}

void SoftwareCanvas::blendPixel(int x, int y, const float src[4], BlendMode blend) {
    uint8_t* p = &target_.pixels()[(size_t(y) * size_t(target_.width()) + size_t(x)) * 4];
    const float sa = std::clamp(src[3], 0.0f, 1.0f);
    // Returning here also leaves the colour bytes of a clear destination pixel as they were; the
    // normal blend would set them to 0.
    if (sa <= 0) return;
    const float da = p[3] / 255.f;
    float outA, rgb[3];
    if (blend == BlendMode::Additive) {
        // Premultiplied colours add up and stop at 1: on opaque pixels, 0.6 plus an opaque 0.7
        // gives 1.
        outA = std::min(1.0f, da + sa);
        for (int k = 0; k < 3; ++k) {
            const float premul = p[k] / 255.f * da + src[k] * sa;
            rgb[k] = outA > 0 ? std::min(1.0f, premul / outA) : 0;
        }
    } else {
        // White at alpha 0.5 over opaque black gives outA = 0.5 + 1 × 0.5 = 1 and colour 0.5,
        // which rounds to byte 128.
        outA = sa + da * (1 - sa);
        for (int k = 0; k < 3; ++k) {
            const float premul = src[k] * sa + p[k] / 255.f * da * (1 - sa);
            rgb[k] = outA > 0 ? premul / outA : 0;
        }
    }
    for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::lround(std::clamp(rgb[k], 0.0f, 1.0f) * 255));
    p[3] = uint8_t(std::lround(outA * 255));
}

}  // namespace engine
