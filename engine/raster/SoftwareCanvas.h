#pragma once
// A canvas that rasterises into an image in memory: triangles with per-vertex colour, an
// optional texture sampled with linear filtering (clamped to its edges), straight-alpha
// blending (normal or additive) and a stack of clipping rectangles. Render textures draw
// through it, and so does every offscreen picture, so that one code path draws on the
// window and off it.

#include <vector>

#include "engine/core/Canvas.h"

namespace engine {

class SoftwareCanvas : public Canvas {
  public:
    // `view` (design units, y up) maps onto the whole of `target` (row 0 at the top).
    SoftwareCanvas(Image& target, Rect view);
    // One pixel per design unit, the image's bottom-left at the origin.
    explicit SoftwareCanvas(Image& target);

    // Fills the whole target (ignoring clips) with one colour.
    void clear(Color color, uint8_t alpha);

    void drawTriangles(const Image* texture, std::span<const Vertex> vertices,
                       BlendMode blend) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;

    Image& target() { return target_; }

  private:
    struct PixelRect {
        int x0, y0, x1, y1;  // half-open
    };
    struct PixelVertex {
        float x, y;
        float u, v;
        float r, g, b, a;  // 0-1
    };

    PixelVertex toPixels(const Vertex& v) const;
    void fillTriangle(const Image* texture, PixelVertex a, PixelVertex b, PixelVertex c,
                      BlendMode blend);
    // Straight RGBA in 0-1 of the texture at (u, v), filtered.
    void sample(const Image& texture, float u, float v, float out[4]) const;
    void blendPixel(int x, int y, const float src[4], BlendMode blend);
    PixelRect clipRect() const;

    Image& target_;
    Rect view_;
    float scaleX_, scaleY_;
    std::vector<PixelRect> clips_;
};

}  // namespace engine
