/*
 * Builds quads and flat rectangles out of drawTriangles, so both helpers work over whatever canvas
 * implements that call.
 */
#include "engine/core/Canvas.h"

namespace engine {

void Canvas::drawQuad(const Image* texture, const std::array<Vec2, 4>& corners,
                      const std::array<Vec2, 4>& texCoords, Color color, uint8_t alpha,
                      BlendMode blend) {
    auto v = [&](int i) { return Vertex{corners[i], texCoords[i], color, alpha}; };
    // Two triangles, corners 0-1-2 and 0-2-3, share the diagonal from corner 0 to corner 2.
    const Vertex vertices[6] = {v(0), v(1), v(2), v(0), v(2), v(3)};
    drawTriangles(texture, vertices, blend);
}

void Canvas::fillRect(const Rect& rect, Color color, uint8_t alpha) {
    std::array<Vec2, 4> corners = {Vec2{rect.minX(), rect.minY()}, Vec2{rect.maxX(), rect.minY()},
                                   Vec2{rect.maxX(), rect.maxY()}, Vec2{rect.minX(), rect.maxY()}};
    drawQuad(nullptr, corners, {}, color, alpha);
}

}  // namespace engine
