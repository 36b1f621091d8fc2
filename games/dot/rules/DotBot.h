#pragma once
// A greedy player for checking levels: each turn it takes a square when one helps, else the
// path worth most to the targets (dots of a wanted colour, ice, dots under anchors, fires and
// blocks next to the path, then length). It uses no item.

#include <cstdint>

#include "games/dot/rules/DotPlay.h"

namespace dot {

// Quick: greedy, each of its best links looked at one turn ahead (the generator's bot).
// Careful: each of its best links played a few turns ahead several times (slower, stronger).
enum class DotBotCare { Quick, Careful };

class DotBot {
  public:
    // The next path for `play`, empty when the board offers none.
    static DotPath choose(const DotPlay& play);
    // The next path by a few short seeded plays ahead of each of the best links.
    static DotPath chooseCarefully(const DotPlay& play);
    // A piece worth erasing: the dot under the lowest anchor when it stands one row above the
    // bottom; (-1, -1) for none.
    static DotCell eraseTarget(const DotPlay& play);
    // The dot next beneath an anchor (while anchors are wanted) that has no partner to link
    // with; (-1, -1) for none.
    static DotCell stuckAnchorDot(const DotPlay& play);
    // A fire on ice (while ice is wanted) that no dot touches and no block covers: an erase
    // there lets dots fall onto the ice; (-1, -1) for none.
    static DotCell sealedIceFire(const DotPlay& play);
    // Plays `spec` to the end with refills drawn from `seed`, using the erase items of
    // `items` as a player would (the other items it leaves); true when won.
    static bool wins(const DotLevelSpec& spec, std::uint64_t seed, DotItemCounts items = {0, 0, 0},
                     DotBotCare care = DotBotCare::Quick);
    // Wins out of `tries` games with seeds seed, seed + 1, ...
    static int winsOf(const DotLevelSpec& spec, std::uint64_t seed, int tries,
                      DotItemCounts items = {0, 0, 0}, DotBotCare care = DotBotCare::Quick);
    // The items a player has on `level` at the first visit (the model's defaults, each from the
    // level that offers it).
    static DotItemCounts itemsOn(int level);
};

// A small seeded random source (splitmix64) for the bot and the generator.
DotRandom seededDotRandom(std::uint64_t seed);

}  // namespace dot
