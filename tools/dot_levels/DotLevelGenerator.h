#pragma once
// Makes the dot-linking level tables: the rows set by hand as they stand, every other level
// from its run's template with a fixed seed, each checked by the rules and played by the bot
// (moves are added, then targets eased, until the bot wins most tries).

#include <string>
#include <vector>

#include "games/dot/rules/DotLevelSpec.h"

namespace dot_levels {

inline constexpr unsigned long long kSeed = 20261227;
// Games the generator's bot plays per level, and the wins it needs.
inline constexpr int kTries = 12;
inline constexpr int kNeededWins = 9;

dot::DotLevelSpec parseGiven(int level);  // an empty spec when the level is not given
std::vector<dot::DotLevelSpec> generateLevels();
std::string levelHeader(const std::vector<dot::DotLevelSpec>& levels);

}  // namespace dot_levels
