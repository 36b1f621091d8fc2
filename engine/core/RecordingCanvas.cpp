/*
 * Stores a copy of each draw call with the clip in force, and keeps the clips as a stack whose
 * entries are already cut to the one below, so a pop restores the wider clip as it was.
 */
#include "engine/core/RecordingCanvas.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

void RecordingCanvas::drawTriangles(const Image* texture, std::span<const Vertex> vertices,
                                    BlendMode blend) {
    calls_.push_back({texture, std::vector<Vertex>(vertices.begin(), vertices.end()), blend,
                      clipDepth(), clips_.empty() ? Rect{} : clips_.back()});
}

void RecordingCanvas::pushClip(const Rect& rect) {
    if (clips_.empty()) {
        clips_.push_back(rect);
        return;
    }
    const Rect& c = clips_.back();
    float x0 = std::max(c.minX(), rect.minX()), y0 = std::max(c.minY(), rect.minY());
    float x1 = std::min(c.maxX(), rect.maxX()), y1 = std::min(c.maxY(), rect.maxY());
    // Rectangles that don't meet would give a negative size: x from 0 to 10 against 20 to 30 gives
    // x0 = 20 and x1 = 10, taken as width 0.
    clips_.push_back({x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)});
}

void RecordingCanvas::popClip() {
    if (clips_.empty()) {
        log(LogLevel::Warn, "engine", "popClip without a pushed clip ignored");
        return;
    }
    clips_.pop_back();
}

}  // namespace engine
