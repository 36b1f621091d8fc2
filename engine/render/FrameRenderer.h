#pragma once
// Keeps the picture of the last frame and brings it up to date with the next one by
// redrawing only the areas whose drawing changed: a still screen costs a comparison, a
// moving sprite the pixels around it. The desktop window shows this picture.
//
// The redrawn region is the exact union of the changed areas, as a few disjoint pixel
// rectangles, so that the gap between two moving things is not drawn again.
//
// What a frame draws first and has not changed for a while (the game under an overlay, the
// sky behind moving pipes) is kept as a picture of its own, the still picture: a redrawn
// area starts from a copy of it and draws only the commands after it. Any change to those
// first commands drops it; it is made again once the frames settle.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/Image.h"
#include "engine/render/DisplayList.h"
#include "engine/render/OpaqueCover.h"
#include "engine/render/PixelRect.h"

namespace engine {

class FrameRenderer {
  public:
    // A frame of `pixels` (rounded down to whole pixels), `pixelsPerUnit` pixels per design
    // unit, the design origin at its bottom-left corner.
    FrameRenderer(Size pixels, float pixelsPerUnit);

    // The list to draw the next frame into (emptied).
    DisplayList& beginFrame();
    // Redraws what changed since the last finished frame, or everything after `invalidate`;
    // returns the pixel areas that were redrawn (empty when the picture is unchanged).
    const std::vector<PixelRect>& finishFrame();
    // The next frame is drawn whole.
    void invalidate() { whole_ = true; }

    const Image& image() const { return *image_; }
    float pixelsPerUnit() const { return scale_; }
    // Pixels redrawn by the last frame.
    long long redrawnPixels() const;
    // How many leading commands the still picture holds (0: none).
    size_t stillCommands() const { return stillCount_; }

    // The background under everything drawn.
    static constexpr Color kBackground = Color::black();

    // The union of `rects` as at most `maxRects` disjoint rectangles: the exact union when it
    // takes no more, else one that also covers the least of what lies between them.
    static std::vector<PixelRect> regionOf(std::vector<PixelRect> rects, size_t maxRects);

  private:
    void redraw(const PixelRect& area);
    // Draws `part` of the frame afresh, `depth` splits around opaque covers deep.
    void redrawPart(const PixelRect& part, int depth);
    // The opaque cover of a command of the frame being finished, worked out once a frame.
    PixelRect coverOf(size_t command);
    // The design rectangle a pixel area covers, for skipping commands outside it.
    Rect designOf(const PixelRect& area) const;
    // Cuts out of `changed` what the commands from `tailFrom` on (the frame's last ones, drawn
    // as in the last frame) cover opaquely: there they and all after them draw what they drew.
    void keepSteadyCovers(std::vector<PixelRect>& changed, size_t tailFrom);
    // Keeps the still picture up to date with the frame being finished.
    void updateStill(const DisplayList& next, const DisplayList& last, bool changed);

    Strong<Image> image_;
    float scale_;
    DisplayList lists_[2];
    int current_ = 0;  // the list being drawn; the other holds the last frame
    bool whole_ = true;
    std::vector<PixelRect> redrawn_;
    OpaqueCovers covers_;
    std::vector<std::optional<PixelRect>> covered_;  // of the frame being finished

    Strong<Image> still_;    // the first `stillCount_` commands of `stillList_`, drawn whole
    DisplayList stillList_;  // what the still picture was drawn from
    size_t stillCount_ = 0;
    size_t steadyHead_ = SIZE_MAX;  // the shortest unchanged head of the last changed frames
    int steadyFrames_ = 0;          // and how many frames that is
    int sinceStill_ = 1 << 20;      // frames since the still picture was last drawn
};

}  // namespace engine
