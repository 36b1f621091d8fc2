#pragma once
// How a level is dealt each time it starts: which kinds, how many tiles of each, and which
// tiles lie face down. The order of random draws is part of the rule, so a seeded source
// repeats a deal exactly.

#include <iosfwd>
#include <vector>

#include "games/tile/rules/TileRandom.h"

namespace tile {

inline constexpr int kTileKindCount = 24;

// The k kinds of a level from one random number r: k consecutive kinds from r mod 24 + 1
// upwards to 24, then downwards below the start.
std::vector<int> chooseTileKinds(std::uint32_t r, int k);

struct DealtTile {
    int kind = 0;
    bool hidden = false;
    bool operator==(const DealtTile&) const = default;
};

// The tiles of a level with `total` cells, `k` kinds and `hiddenCount` face-down tiles, in
// the order the board hands them to its cells: three of each kind, then (total - 3k) / 3
// extra triples of kinds drawn at random, shuffled; the first `hiddenCount` turn face down;
// shuffled again so that those scatter.
std::vector<DealtTile> dealTiles(int total, int k, int hiddenCount, const TileRandom& random);

std::ostream& operator<<(std::ostream& out, const DealtTile& tile);

}  // namespace tile
