/*
 * Pure arithmetic from sizes to positions, with no state kept between calls. The board and the
 * dragged copy both take their steps from `spacingOf`, so a copy moved over the board lines up
 * with its cells. Y grows upward, so lower rows subtract.
 */
#include "games/hex/HexLayout.h"

#include <optional>

#include "data/HexTables.h"
#include "games/hex/rules/HexScoreText.h"
#include "games/hex/rules/HexShape.h"

namespace hex {
namespace {

// The board's top row is this far above the middle of the screen.
constexpr float kBoardTopAboveMiddle = 512;
// The hexagon picture's margins that the spacing leaves out.
constexpr float kAcrossMargin = 34;
constexpr float kDownMargin = 64;
constexpr float kSlotGap = 16;

}  // namespace

HexSpacing spacingOf(engine::Size hexagon) {
    return {hexagon.width - kAcrossMargin, hexagon.height - kDownMargin};
}

// Half a step left per row keeps rows centred: (0, 0) and (8, 4) both come out at x = width / 2 -
// 2s.
engine::Vec2 cellPosition(HexCell cell, engine::Size visible, HexSpacing spacing) {
    const float s = spacing.across;
    const float i = static_cast<float>(cell.row);
    const float j = static_cast<float>(cell.column);
    return {s * j + (visible.width - 4 * s) / 2 - s * i / 2,
            visible.height / 2 + kBoardTopAboveMiddle - i * spacing.down};
}

engine::Rect cellHitRect(engine::Vec2 position, engine::Size hexagon) {
    return {position.x - hexagon.width / 2 + kAcrossMargin / 2,
            position.y - hexagon.height / 2 + kDownMargin / 2, hexagon.width - kAcrossMargin,
            hexagon.height - kDownMargin};
}

// At width 1080 the step is 360 - 16 = 344, so the slots lie at x = 196, 540 and 884.
engine::Vec2 slotPosition(int slot, float visibleWidth, float slotY) {
    return {visibleWidth / 2 + static_cast<float>(slot - 1) * (visibleWidth / 3 - kSlotGap), slotY};
}

engine::Vec2 slotStartPosition(int slot, float visibleWidth, float pieceWidth, float slotY) {
    if (slot <= 0) return {-pieceWidth, slotY};
    // The piece's width also serves as its distance below the screen.
    if (slot == 1) return {visibleWidth / 2, -pieceWidth};
    return {visibleWidth + pieceWidth, slotY};
}

engine::Vec2 dragHexagonPosition(HexCell offset, int slot, int type, float visibleWidth,
                                 engine::Size hexagon, float top) {
    const HexSpacing spacing = spacingOf(hexagon);
    // An unknown slot or type must not index the table; it gets no shift.
    const bool known = slot >= 0 && slot < 3 && isPieceType(type);
    const float k = known ? kHexDragShift[slot][type] : 0.0f;
    // The shift counts half picture widths, not spacings: width 1080, picture 134 and k = -1 give
    // 540 - 67 = 473.
    const float base = (visibleWidth + k * hexagon.width) / 2;
    const float r = static_cast<float>(offset.row);
    const float c = static_cast<float>(offset.column);
    return {base + spacing.across * c - spacing.across * r / 2, top - r * spacing.down};
}

bool highRowPlaces(int32_t high, engine::Vec2 referencePosition, float referenceHeight,
                   float factor, HexHighRow& places) {
    const std::optional<HexHighRowStep> step = highRowOffsets(high);
    // `places` is left untouched here, so the caller must test the result before using it.
    if (!step) return false;
    const float y = referencePosition.y - factor * referenceHeight;
    places.label = {referencePosition.x + step->label, y};
    places.icon = {referencePosition.x + step->icon, y + 6};
    return true;
}

}  // namespace hex
