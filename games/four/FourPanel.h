#pragma once
// What the settings panel and the pause and result overlays share: the panel picture in the
// middle of the screen over the dark backdrop, its title at the top left, and image buttons
// that show the same picture when pressed.

#include <string_view>

#include "engine/core/Sprite.h"
#include "engine/ui/MenuItem.h"

namespace four {

inline constexpr uint8_t kBackdropOpacity = 210;
inline constexpr float kPanelItemScale = 0.85f;

// The panel "four_pop.png" at the centre of `layer` (scale 0.9).
engine::Sprite* addPanel(engine::Node* layer);
// The title picture on the panel at scale 0.85, placed at its top left; its y.
float addTitle(engine::Sprite* panel, std::string_view frame);
engine::ImageButton* panelButton(std::string_view frame, engine::MenuItem::Callback callback);

}  // namespace four
