/*
 * Turns a level's box count into positions and sizes for its pictures. The centres are worked out
 * from a table of parameters, and a count the table lacks yields no parameters and so no centres.
 * The piece scale is a separate switch in which an unlisted count keeps full size.
 */
#include "games/sort/SortLayout.h"

namespace sort {

// The values fill the fields of `SortLayoutParams` in declared order, so reordering the struct
// would shift them silently. `shortScreen` changes only the lower row at 7 or 8 boxes and nothing
// at 9 or 10.
std::optional<SortLayoutParams> sortLayoutParams(int boxCount, bool shortScreen) {
    switch (boxCount) {
        case 2:
            return SortLayoutParams{1, 2.0f, 0, 0, 10, 4, 4};
        case 3:
            return SortLayoutParams{1, 1.5f, 0, 0, 10, 4, 4};
        case 5:
            return SortLayoutParams{1, 1.25f, 0, 0, 10, 4, 4};
        case 7:
        case 8:
            return SortLayoutParams{2, 1.5f, 424, shortScreen ? 264.0f : 296.0f, 10, 4, 4};
        case 9:
        case 10:
            return SortLayoutParams{2, 1.25f, 424, 264, 10, 4, 4};
        case 11:
        case 12:
            return shortScreen ? SortLayoutParams{2, 1.1f, 400, 264, 20, 20, 8}
                               : SortLayoutParams{2, 1.0f, 400, 256, 30, 36, 16};
        case 14:
            return shortScreen ? SortLayoutParams{2, 0.95f, 358, 228, 38, 54, 20}
                               : SortLayoutParams{2, 0.88f, 378, 208, 49, 68, 28};
        case 15:
            return shortScreen ? SortLayoutParams{2, 0.82f, 358, 202, 58, 84, 32}
                               : SortLayoutParams{2, 0.77f, 378, 182, 68, 100, 40};
        default:
            return std::nullopt;
    }
}

float sortPieceScale(int boxCount, bool shortScreen) {
    switch (boxCount) {
        case 11:
        case 12:
            return shortScreen ? 0.95f : 0.9f;
        case 14:
            return shortScreen ? 0.85f : 0.8f;
        case 15:
            return shortScreen ? 0.75f : 0.7f;
        default:
            return 1;
    }
}

std::vector<engine::Vec2> sortBoxCentres(int boxCount, bool shortScreen, engine::Size visible,
                                         float boxWidth) {
    const std::optional<SortLayoutParams> params = sortLayoutParams(boxCount, shortScreen);
    if (!params) return {};
    const float W = visible.width;
    const float H = visible.height;
    // Three boxes of width 100 give a step of 150; on a width of 640 the row starts at (640 - 300)
    // / 2 = 170, with centres at 170, 320 and 470.
    const float step = params->spacing * boxWidth;
    // The first box of a row of `count` boxes centred on the middle.
    auto rowStart = [&](int count) { return (W - step * static_cast<float>(count - 1)) / 2; };
    std::vector<engine::Vec2> centres;
    // A single row is shifted down by `upper`, while with two rows the same field shifts the upper
    // row up.
    if (params->rows == 1) {
        for (int i = 0; i < boxCount; ++i)
            centres.push_back(
                {rowStart(boxCount) + step * static_cast<float>(i), H / 2 - params->upper});
        return centres;
    }
    // The odd box goes to the upper row: 7 boxes give 4 above and 3 below, each row centred by its
    // own count.
    const int upperCount = (boxCount + 1) / 2;
    for (int i = 0; i < boxCount; ++i) {
        if (i < upperCount) {
            centres.push_back(
                {rowStart(upperCount) + step * static_cast<float>(i), H / 2 + params->upper});
        } else {
            centres.push_back({rowStart(boxCount / 2) + step * static_cast<float>(i - upperCount),
                               H / 2 - params->lower});
        }
    }
    return centres;
}

}  // namespace sort
