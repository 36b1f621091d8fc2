#pragma once
// The plain button of the pause panel and the hexagon screen: one sprite-sheet frame, pressed
// looking like the same frame a little smaller.

#include "engine/ui/MenuItem.h"

namespace shell {

// Null when the frame is not loaded.
engine::ImageButton* frameButton(const char* frame, engine::MenuItem::Callback callback);

}  // namespace shell
