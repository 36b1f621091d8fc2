#pragma once
// The texts and buttons of the block puzzle's screens: labels in a font whose file the string
// table names, and buttons of two tinted copies of one picture with a label at their centre.

#include <string>
#include <string_view>

#include "engine/base/Geometry.h"
#include "engine/ui/MenuItem.h"

namespace engine {
class Node;
class Screen;
class TextLabel;
}  // namespace engine

namespace block {

inline constexpr engine::Color kBlue{0, 115, 245};
inline constexpr engine::Color kBluePressed{0, 80, 170};
inline constexpr engine::Color kLight{220, 220, 220};
inline constexpr engine::Color kLightPressed{180, 180, 180};
inline constexpr engine::Color kNavy{10, 35, 75};
inline constexpr engine::Color kGreyText{140, 140, 140};
inline constexpr const char* kButtonSound = "item2.mp3";
inline constexpr const char* kNumberFont = "arial.ttf";
inline constexpr double kFadeSeconds = 0.5;

// A centred label in the font the string table names under `fontKey`.
engine::TextLabel* keyedLabel(std::string_view text, const char* fontKey, float size,
                              engine::Color color);
// The localised text of `key`.
std::string text(const char* key);
// A localised format filled with one number; a stray conversion stays text.
std::string formatText(const char* key, long long value);

// A button of two copies of `frame` tinted `normal` and `pressed`; null when it is missing.
engine::ImageButton* tintedButton(const char* frame, engine::Color normal, engine::Color pressed,
                                  engine::MenuItem::Callback callback);
// Tints the two pictures of such a button again.
void retint(engine::ImageButton* button, engine::Color normal, engine::Color pressed);
// A label at the button's centre.
engine::TextLabel* labelButton(engine::ImageButton* button, std::string_view text,
                               const char* fontKey, float size, engine::Color color);

// The result screens' two buttons in one button menu on `screen`: the first at 0.2 of the
// height and 72 up, the second 40 units below it.
void placeResultButtons(engine::Node* screen, engine::Size visible, engine::ImageButton* first,
                        engine::ImageButton* second);
// The start of a result screen: its background of `background` and the end sound half a
// second in.
void beginResultScreen(engine::Screen* screen, engine::Color background);

// `next` in place of the running screen, faded in over kFadeSeconds; nothing when it is null.
void fadeTo(engine::Screen* next);

}  // namespace block
