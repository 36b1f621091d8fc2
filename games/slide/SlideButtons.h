#pragma once
// Pieces the size menu and the play screen build alike: the stretched background and the
// buttons whose pressed look is their own picture at 0.98.

#include <string_view>

#include "engine/base/Geometry.h"
#include "engine/ui/MenuItem.h"

namespace engine {
class Sprite;
}

namespace slide {

// The image file "background.png" centred and stretched over the visible area; null when
// it is missing.
engine::Sprite* stretchedBackground(engine::Size visible);

// An image button of one frame; null when the frame is missing.
engine::ImageButton* imageButton(std::string_view frame, engine::MenuItem::Callback callback);

// The sound switch: sub-item 0 shows `onFrame`, 1 `offFrame`; it starts on the one that
// matches `soundOn`. Null when a frame is missing.
engine::ToggleButton* soundToggle(std::string_view onFrame, std::string_view offFrame, bool soundOn,
                                  engine::MenuItem::Callback callback);

}  // namespace slide
