#pragma once
// What the mine sweeping screens share in their look: texts in the game's font, the list
// blocks with their dividers, the row arrow, the title bar with its back button, and the
// localised texts filled in safely.

#include <string>
#include <string_view>

#include "engine/base/Geometry.h"
#include "engine/ui/MenuItem.h"

namespace engine {
class ButtonMenu;
class Node;
class NineSliceSprite;
class Sprite;
class TextLabel;
}  // namespace engine

namespace mine {

inline constexpr engine::Color kMineDark{50, 50, 50};
inline constexpr engine::Color kMineGrey{90, 90, 90};
inline constexpr engine::Color kMineValue{120, 120, 120};
inline constexpr engine::Color kMineArrow{150, 150, 150};
inline constexpr engine::Color kMinePressed{180, 180, 180};
inline constexpr float kMineRowHeight = 128;
inline constexpr float kMineRowMargin = 64;
inline constexpr float kMineRowTextSize = 48;
inline constexpr double kMineSlideSeconds = 0.2;
// The click of the settings panel and its pages.
inline constexpr const char* kMineCellSound = "mine_cell.mp3";

// The string of `key`; a localised format filled with integers, with a stray conversion left
// as text and the result kept within `bytes` (a 32-byte buffer holds 31).
std::string mineString(std::string_view key);
std::string mineFormat(std::string_view key, std::initializer_list<long long> values,
                       size_t bytes = 32);
// "mine_level%d" of a difficulty 0 .. 3.
std::string levelName(int level);

// A label in the font of "mine_font".
engine::TextLabel* mineLabel(const std::string& text, float size, engine::Color color,
                             engine::Vec2 anchor, bool bold = false);

// A list block: "mine_list.png" of width x rows × 128, with a divider between its rows.
engine::NineSliceSprite* listBlock(float width, int rows);
// The centre height of row `row` (0 = top) of a block of `rows` rows.
float rowY(int rows, int row);
// A row's name at the left and value at the right (anchored to their edges), z 2 in `block`.
engine::TextLabel* rowName(engine::Node* block, const std::string& text, float y);
engine::TextLabel* rowValue(engine::Node* block, const std::string& text, float x, float y);
// The arrow at a row's right end: the back arrow turned round, small and grey.
engine::Sprite* rowArrow(float width, float y);
// A "mine_list.png" picture of that size, as a row button's normal (clear) or pressed face.
engine::NineSliceSprite* rowPicture(engine::Size size, bool pressed, bool visible);

// The title bar at the top of a panel or page (width × 128, centred at visH − 64), its
// bold title and the back button in `backMenu`.
engine::NineSliceSprite* titleBar(engine::Size visible, std::string_view titleKey,
                                  engine::MenuItem::Callback back, engine::ButtonMenu** backMenu);

}  // namespace mine
