#pragma once
// The drawing target the node tree draws into: textured triangles with per-vertex colour,
// in design units (origin bottom-left, y up), with a stack of clipping rectangles. The
// desktop renderer implements it over SDL, the screenshot path over an offscreen surface.

#include <array>
#include <cstdint>
#include <span>

#include "engine/base/Geometry.h"
#include "engine/base/Image.h"

namespace engine {

struct Vertex {
    Vec2 position;  // design units
    Vec2 texCoord;  // 0-1 over the texture, v = 0 at the image's top row
    Color color;    // displayed colour
    uint8_t alpha;  // displayed opacity
};

enum class BlendMode { Normal, Additive };

class Canvas {
  public:
    virtual ~Canvas() = default;

    // A list of triangles (every three vertices one triangle). `texture` null = flat colour.
    virtual void drawTriangles(const Image* texture, std::span<const Vertex> vertices,
                               BlendMode blend) = 0;
    // Clipping rectangles in design units; each push intersects with the current clip.
    virtual void pushClip(const Rect& rect) = 0;
    virtual void popClip() = 0;

    // A quad from four corners (bottom-left, bottom-right, top-right, top-left) and the
    // texture coordinates of those corners.
    void drawQuad(const Image* texture, const std::array<Vec2, 4>& corners,
                  const std::array<Vec2, 4>& texCoords, Color color, uint8_t alpha,
                  BlendMode blend = BlendMode::Normal);
    // A flat rectangle in design units.
    void fillRect(const Rect& rect, Color color, uint8_t alpha);
};

}  // namespace engine
