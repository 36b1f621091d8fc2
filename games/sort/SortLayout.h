#pragma once
// Where the boxes of a ball sort level stand: one row for up to five boxes, two rows above
// and below the middle for more, spaced by a factor of the box's unscaled width; and how far
// the pictures are scaled down for the levels of many boxes. Short screens (wider for their
// height) get their own spacing for the crowded levels.

#include <optional>
#include <vector>

#include "engine/base/Geometry.h"

namespace sort {

struct SortLayoutParams {
    int rows = 1;
    float spacing = 1;  // box centres this many unscaled box widths apart
    float upper = 0;    // the upper row (or the only one: its offset down) from the middle
    float lower = 0;    // the lower row below the middle
    float base = 0;     // raises the bottom ball place
    float lift = 0;     // lowers the point a lifted ball hovers at
    float overlap = 0;  // shortens the step between stacked balls
    bool operator==(const SortLayoutParams&) const = default;
};

// None for a box count that no level has (0 for the levels past the last one).
std::optional<SortLayoutParams> sortLayoutParams(int boxCount, bool shortScreen);

// The scale of boxes and balls.
float sortPieceScale(int boxCount, bool shortScreen);

// The centre of each box, in index order; empty without parameters for the count.
std::vector<engine::Vec2> sortBoxCentres(int boxCount, bool shortScreen, engine::Size visible,
                                         float boxWidth);

}  // namespace sort
