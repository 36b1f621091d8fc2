#pragma once
// What the path-joining screens draw alike: their font and dark background, plain labels,
// buttons of two pictures, and the back button in the top-left corner.

#include <string>

#include "engine/base/Geometry.h"
#include "engine/ui/MenuItem.h"

namespace engine {
class Node;
class TextLabel;
}  // namespace engine

namespace path {

inline constexpr const char* kPathFont = "heiti_s.ttf";

// A label of `content` in `font` at `size` units, in the style's own alignment.
engine::TextLabel* pathLabel(const std::string& content, float size, const char* font = kPathFont);

// The dark background over the whole of `screen`.
void addPathBackground(engine::Node* screen);

// A button of the frames `normal` and `pressed`; null when `normal` is missing.
engine::ImageButton* frameButton(const char* normal, const char* pressed,
                                 engine::MenuItem::Callback callback);

// The back button in the top-left corner, 32 units in, alone in a button menu added to
// `screen` (z 1) under `menuName`; null, and nothing added, when its picture is missing.
engine::ImageButton* addBackButton(engine::Node* screen, engine::Size visible, const char* menuName,
                                   engine::MenuItem::Callback callback);

}  // namespace path
