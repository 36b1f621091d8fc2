#pragma once
// Where the node-kind screen puts each drawable kind, in design units (1000 wide, origin
// bottom-left), so that tests can look at the pixels where each must draw. Cells are 300
// units square; these are their centres.

#include "engine/base/Geometry.h"

namespace nodekinds {

inline constexpr float kColumn[3] = {200, 500, 800};
inline constexpr float kRow[5] = {1800, 1420, 1040, 660, 280};
inline constexpr float kCell = 300;

constexpr engine::Vec2 cell(int column, int row) {
    return {kColumn[column], kRow[row]};
}

// Row 0: colour layer, opacity, rotation.
inline constexpr engine::Vec2 kColorLayer = cell(0, 0);
inline constexpr engine::Vec2 kOpacity = cell(1, 0);
inline constexpr engine::Vec2 kRotation = cell(2, 0);
// Row 1: per-axis scale with a flip, tint, a frame cut from a sheet.
inline constexpr engine::Vec2 kScaleFlip = cell(0, 1);
inline constexpr engine::Vec2 kTint = cell(1, 1);
inline constexpr engine::Vec2 kSheetFrame = cell(2, 1);
// Row 2: nine-slice, TrueType label, bitmap-font and character-map labels.
inline constexpr engine::Vec2 kNineSlice = cell(0, 2);
inline constexpr engine::Vec2 kTrueType = cell(1, 2);
inline constexpr engine::Vec2 kBitmapLabels = cell(2, 2);
// Row 3: draw node, progress bars, particles.
inline constexpr engine::Vec2 kDrawNode = cell(0, 3);
inline constexpr engine::Vec2 kProgress = cell(1, 3);
inline constexpr engine::Vec2 kParticles = cell(2, 3);
// Row 4: render texture, scroll view clipping, buttons.
inline constexpr engine::Vec2 kRenderTexture = cell(0, 4);
inline constexpr engine::Vec2 kScrollView = cell(1, 4);
inline constexpr engine::Vec2 kButtons = cell(2, 4);

// Between the rows: a slider (track 400 wide, the value at a quarter) and an edit box
// (556 x 120).
inline constexpr engine::Vec2 kSlider{500, 1590};
inline constexpr engine::Vec2 kEditBox{500, 1225};

// Colours the tests look for.
inline constexpr engine::Color kBackground{40, 44, 52};
inline constexpr engine::Color kRed{220, 40, 40};
inline constexpr engine::Color kBlue{0, 0, 255};
inline constexpr engine::Color kGreen{0, 200, 0};
inline constexpr engine::Color kYellow{255, 220, 0};
inline constexpr engine::Color kOrange{255, 128, 0};
inline constexpr engine::Color kCyan{0, 220, 220};
inline constexpr engine::Color kMagenta{230, 0, 230};
inline constexpr engine::Color kSecondScreen{0, 128, 128};
inline constexpr engine::Color kTrack{120, 120, 120};

// The stored value the app writes when it goes to the background: taps on the counter.
inline constexpr const char* kTapsKey = "nodeKindTaps";

}  // namespace nodekinds
