#pragma once
// Where the frame picture sits in the window and how window points map to design units.
// The frame keeps the size the window had at start; a window resized later shows it scaled
// to fit, centred, with black bars where it does not fill, and touches follow the same
// mapping.

#include "engine/base/Geometry.h"
#include "engine/render/PixelRect.h"

namespace engine {

struct ViewMapping {
    Size frame;    // the frame picture, pixels
    Size window;   // the window's drawing area, pixels
    Size visible;  // the visible size, design units (its width spans the frame's)

    // The frame's place in the window.
    PixelRect frameArea() const;
    // A window point (pixels, y down) in design units (origin bottom-left, y up).
    Vec2 toDesign(Vec2 windowPoint) const;
    // Pixels of the frame per design unit.
    float pixelsPerUnit() const;
};

}  // namespace engine
