#pragma once
// Makes the 300 pin circle levels: the given rows as they stand and the others drawn with a
// fixed seed, each kept only when it keeps every rule of the tables and the bot wins it at
// the ten-degree margin; early levels leave wider room between the pins. Difficulty grows
// with the level: more pins, faster turns, and the level types' features enter in turn.

#include <string>
#include <vector>

#include "games/pin/rules/PinLevel.h"

namespace pin_levels {

inline constexpr unsigned kPinLevelSeed = 20261227;

// Levels 1 .. 300 in order.
std::vector<pin::PinLevel> generateLevels();
// The header data/PinLevels.h for `levels`.
std::string levelHeader(const std::vector<pin::PinLevel>& levels);

}  // namespace pin_levels
