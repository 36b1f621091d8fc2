#pragma once
// A canvas that keeps what was drawn, for tests of drawing order and drawn colours.

#include <vector>

#include "engine/core/Canvas.h"

namespace engine {

class RecordingCanvas : public Canvas {
  public:
    struct Call {
        const Image* texture;
        std::vector<Vertex> vertices;
        BlendMode blend;
        int clipDepth;
        Rect clip;  // the clip in force; meaningless when clipDepth is 0
    };

    void drawTriangles(const Image* texture, std::span<const Vertex> vertices,
                       BlendMode blend) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;

    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    int clipDepth() const { return int(clips_.size()); }

  private:
    std::vector<Call> calls_;
    std::vector<Rect> clips_;
};

}  // namespace engine
