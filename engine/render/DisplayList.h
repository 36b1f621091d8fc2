#pragma once
// A canvas that keeps one frame's drawing as a list of commands, so that it can be compared
// with the frame before (to redraw only what changed) and replayed into another canvas.
// Each command holds its texture, so a picture freed after a frame cannot be mistaken for a
// new one made at the same address.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/core/Canvas.h"

namespace engine {

class DisplayList : public Canvas {
  public:
    struct Command {
        Strong<Image> texture;  // null: flat colour
        uint64_t textureVersion = 0;
        BlendMode blend = BlendMode::Normal;
        std::optional<Rect> clip;  // the clip in force, in design units
        uint32_t first = 0;        // into vertices()
        uint32_t count = 0;
        Rect bounds;  // what the command can touch, in design units (clip included)
    };

    void drawTriangles(const Image* texture, std::span<const Vertex> vertices,
                       BlendMode blend) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;

    void clear();
    const std::vector<Command>& commands() const { return commands_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    std::span<const Vertex> verticesOf(const Command& command) const {
        return {vertices_.data() + command.first, command.count};
    }

    // Draws the commands from `first` on again into `target`; `area` (design units) skips
    // the commands that cannot touch it.
    void replay(Canvas& target, const std::optional<Rect>& area = std::nullopt,
                size_t first = 0) const;
    // How many leading commands (at most `limit`) draw the same in both lists.
    size_t sameHead(const DisplayList& other, size_t limit) const;
    // Becomes a copy of the first `count` commands of `other`.
    void assignHead(const DisplayList& other, size_t count);

    // Whether two commands draw exactly the same pixels.
    bool sameDrawing(const Command& mine, const DisplayList& other, const Command& theirs) const;

    // The areas (design units) where `next` may draw differently from this list: the bounds
    // of every command that was added, removed or changed, each once. They may overlap.
    // `sameTail`, when given, is set to how many of `next`'s last commands draw the same as
    // this list's last ones.
    std::vector<Rect> changedAreas(const DisplayList& next, size_t* sameTail = nullptr) const;

  private:
    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<Rect> clips_;  // each the intersection with the one below
};

// The overlap of two rectangles; an empty rectangle (size 0) when they do not meet.
Rect intersection(const Rect& a, const Rect& b);

}  // namespace engine
