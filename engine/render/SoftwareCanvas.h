#pragma once
// A canvas that rasterises on the CPU into an engine::Image: textured triangles with linear
// filtering, modulated by their vertex colour and opacity, blended on straight (not
// premultiplied) colours, normally or additively, inside a stack of clipping rectangles.
// Screenshots, render textures and the desktop window all draw through it, so what a test
// sees in a screenshot is what the window shows.
//
// Coverage follows the usual top-left rule on pixel centres: two triangles sharing an edge
// never paint a pixel twice, so a half-transparent quad blends evenly.

#include <span>
#include <vector>

#include "engine/base/Image.h"
#include "engine/core/Canvas.h"
#include "engine/render/PixelRect.h"

namespace engine {

class SoftwareCanvas : public Canvas {
  public:
    // Draws into `target`, which must outlive the canvas. Design units map to pixels by
    // `pixelsPerUnit`, the design origin at the image's bottom-left corner, y up; 1 gives
    // one pixel per design unit, as render textures are made.
    explicit SoftwareCanvas(Image& target, float pixelsPerUnit = 1.0f);
    // `view` (design units, y up) maps onto the whole of `target`.
    SoftwareCanvas(Image& target, Rect view);

    Image& target() const { return *target_; }
    // Pixels per design unit across.
    float pixelsPerUnit() const { return float(scaleX_); }

    // Confines every later drawing, `clear` included, to `bounds` (cut to the image): the
    // window redraws only the parts of a frame that changed.
    void setBounds(const PixelRect& bounds);
    void resetBounds();
    const PixelRect& bounds() const { return bounds_; }

    // Sets every pixel inside the bounds to `color` at `alpha`, without blending.
    void clear(Color color = Color::black(), uint8_t alpha = 255);

    void drawTriangles(const Image* texture, std::span<const Vertex> vertices,
                       BlendMode blend) override;
    // Clipping rectangles in design units; each push intersects with the clip in force.
    void pushClip(const Rect& rect) override;
    void popClip() override;
    int clipDepth() const { return int(clips_.size()); }

    // Draws with the plain per-pixel loops only, without the fast loops for the common spans:
    // the reference those are checked against, to the bit. For every canvas; tests only.
    static void useReferenceSpans(bool on);

    // Where a design point lands in pixels (x right, y down, fractional).
    Vec2 toPixels(Vec2 designPoint) const;
    // The pixels whose centres lie inside a design rectangle (right and top edges
    // excluded, as a quad over the rectangle covers them).
    PixelRect toPixels(const Rect& designRect) const;

  private:
    PixelRect drawArea() const;

    Image* target_;
    // pixel x = (x − originX) · scaleX; pixel y = height − (y − originY) · scaleY.
    double scaleX_, scaleY_;
    double originX_ = 0, originY_ = 0;
    PixelRect bounds_;
    std::vector<PixelRect> clips_;
};

}  // namespace engine
