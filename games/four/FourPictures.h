#pragma once
// Pictures of four in a row. A frame or image file that is missing gives an empty sprite
// (with a log line naming it) rather than nothing, so a damaged resource root costs a
// picture, never the screen.

#include <string>
#include <string_view>

namespace engine {
class Sprite;
}

namespace four {

// A sprite of the sheet frame `frame`; an empty sprite when the frame is missing.
engine::Sprite* framePicture(std::string_view frame);
// A sprite of the whole image file `file`; an empty sprite when it is missing.
engine::Sprite* filePicture(std::string_view file);
// Shows `frame` on `sprite`, or logs and keeps what it shows.
void showPicture(engine::Sprite* sprite, std::string_view frame);

// "four_chess%d%d.png": a player's disc in a theme (0 or 1). Any other theme is taken as 0.
std::string discFrame(int theme, int player);
// The winning line shows the other theme's disc.
std::string winDiscFrame(int theme, int player);
// "four_player%d%d.png" and its "_s" form for the player to move; `twoPlayers` picks the
// plates with the players' names, else "you" and "the computer".
std::string playerFrame(bool twoPlayers, int player, bool toMove);

}  // namespace four
