#pragma once
// The screens whose drawing cost is measured, opened straight from the running game list so
// that a benchmark or a window run reaches them without playing: the ball sort win overlay,
// the bird flight ready screen and its play (flown by an autopilot that flaps through the
// gaps), the tile "well done" overlay, the hexagon play screen and the game list itself.

#include <string_view>
#include <vector>

namespace benchscreens {

// The names `open` takes, in the order of the measurements.
const std::vector<std::string_view>& screenNames();

// Replaces the running screen (the shell started, the game list running) with `name`'s
// screen at once; false for an unknown name or a screen that cannot be built. "list" keeps
// the game list.
bool open(std::string_view name);

}  // namespace benchscreens
