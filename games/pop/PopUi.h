#pragma once
// What the star-popping screens share in their look: the one display font, white labels in
// it, image buttons of a "_n" / "_c" pair of frames, the stretched backdrop, and localised
// formats filled safely.

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace pop {

inline constexpr const char* kPopFont = "lato_black.ttf";
inline constexpr const char* kPopClick = "sfx_click.mp3";
inline constexpr engine::Color kPopWhite{255, 255, 255};

engine::TextStyle popTextStyle(float size, engine::TextAlign align = engine::TextAlign::Center);
// A white label in the display font; null only when the label cannot be made.
engine::TextLabel* popLabel(std::string_view text, float size,
                            engine::TextAlign align = engine::TextAlign::Center);
// The width and height `text` takes in the display font at `size`.
engine::Size popTextSize(std::string_view text, float size);

// An image button showing `normal` and, pressed, `pressed` (both sheet frames); null when a
// frame is missing.
engine::ImageButton* popButton(const char* normal, const char* pressed,
                               engine::MenuItem::Callback callback);
// "btn_<name>_n.png" / "btn_<name>_c.png".
engine::ImageButton* popButton(std::string_view name, engine::MenuItem::Callback callback);

// The bottom row of four buttons of the pause page and the result screen, left to right at
// 17, 39, 61 and 83 % of `width`, at `scale`, 2.4 times the first one's height above the
// bottom (missing buttons leave their place empty); the menu that holds them, at (0, 0).
engine::ButtonMenu* popButtonRow(const std::array<engine::ImageButton*, 4>& buttons, float scale,
                                 float width);

// The image file "pop_ground.png" centred and stretched over the visible size.
engine::Sprite* popBackdrop();

// The localised text of `key` as it stands.
std::string popString(const char* key);
// The localised format of `key` with its integer placeholders filled (nothing else of the
// text is read as a placeholder); bounded like every formatted text of the game by 32 bytes,
// cut on a character boundary.
std::string popText(const char* key, std::initializer_list<long long> args);

// The sound button's resting picture follows the sound switch.
void showSoundState(engine::ImageButton* button);

}  // namespace pop
