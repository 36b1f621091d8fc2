#pragma once
// Where a drawing command paints opaque colour whatever lies below it: an upright picture (or
// flat colour) drawn normally at full opacity over texels that are all opaque. A redraw of a
// part of the frame inside such a cover can start at that command, since nothing drawn
// before it shows there (the sky under the ground strip, the rays behind the cup).
//
// Covers are kept a pixel inside the command's edges and a texel inside the opaque texels,
// so that they hold whatever the rasteriser's rounding.

#include <cstdint>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/base/Image.h"
#include "engine/render/DisplayList.h"
#include "engine/render/PixelRect.h"

namespace engine {

class OpaqueCovers {
  public:
    // The pixels of a `frameHeight`-pixel-high frame at `pixelsPerUnit` (design origin at its
    // bottom-left corner) that `command` of `list` paints opaquely; empty when there are none
    // or it cannot tell.
    PixelRect of(const DisplayList& list, const DisplayList::Command& command, float pixelsPerUnit,
                 int frameHeight);
    // Up to kMostRects disjoint pixel rectangles that `command` paints opaquely, the largest
    // first (the first is what `of` gives): a shape such as a cup is covered by a few.
    static constexpr size_t kMostRects = 4;
    std::vector<PixelRect> allOf(const DisplayList& list, const DisplayList::Command& command,
                                 float pixelsPerUnit, int frameHeight);

  private:
    // Columns [from, to) and rows [top, bottom) of texels.
    struct TexelRect {
        int from = 0, to = 0, top = 0, bottom = 0;
    };
    // The largest rectangle of opaque texels in a block of texels, then the largest of what is
    // left, and so on, as found the last time that block of that picture was asked for.
    struct Opaque {
        Weak<Image> image;  // not kept alive here; gone, it matches no picture
        uint64_t version = 0;
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        std::vector<TexelRect> rects;
    };
    const Opaque& opaqueRects(const Image& image, int x0, int x1, int y0, int y1);

    std::vector<Opaque> kept_;
    size_t next_ = 0;  // the entry replaced next once there are enough
};

}  // namespace engine
