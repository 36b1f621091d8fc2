#pragma once
// A draw node holds flat shapes it draws in its own space: segments (capsules of thickness
// 2r with round ends), dots, circles and polygons, each in a float RGBA colour, tinted by
// the node's displayed colour and opacity.

#include <vector>

#include "engine/core/Canvas.h"
#include "engine/core/Node.h"

namespace engine {

class DrawNode : public Node {
  public:
    // The line width is the width of `drawLine`; the Parts' width of 2 has no other effect.
    static DrawNode* create(float lineWidth = 2);

    void setLineWidth(float width) { lineWidth_ = width; }
    float lineWidth() const { return lineWidth_; }

    void clear() { vertices_.clear(); }
    // A capsule from `from` to `to`: thickness 2 × radius, round caps of that radius.
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    // A straight line of the line width, without caps.
    void drawLine(Vec2 from, Vec2 to, Color4F color);
    void drawDot(Vec2 centre, float radius, Color4F color);
    // A ring of `width` around `centre` (a filled disc when `width` ≥ radius).
    void drawCircle(Vec2 centre, float radius, float width, Color4F color);
    // A convex polygon filled with `fill`, with a border of `borderWidth` in `border`.
    void drawPolygon(const std::vector<Vec2>& points, Color4F fill, float borderWidth,
                     Color4F border);

    // Triangles in the node's space, three vertices each.
    const std::vector<Vertex>& triangles() const { return vertices_; }

    void draw(Canvas& canvas, const Transform& nodeToWorld) override;

  private:
    void triangle(Vec2 a, Vec2 b, Vec2 c, Color4F color);
    void quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color4F color);
    void fan(Vec2 centre, float radius, float fromRadians, float toRadians, Color4F color);

    float lineWidth_ = 2;
    std::vector<Vertex> vertices_;
};

}  // namespace engine
