/*
 * Turns random draws into a shuffled list of tiles: the first draw picks the kinds, one more goes
 * to each extra triple and the rest to the two shuffles, so moving a draw changes what a seed
 * deals.
 */
#include "games/tile/rules/TileDeal.h"

#include <algorithm>
#include <ostream>

namespace tile {

std::vector<int> chooseTileKinds(std::uint32_t r, int k) {
    k = std::clamp(k, 0, kTileKindCount);
    const int base = static_cast<int>(r % kTileKindCount) + 1;
    std::vector<int> kinds;
    kinds.reserve(k);
    for (int i = 0; i < k; ++i) {
        // Past 24 the kinds continue below the start: base 23 with k = 4 gives 23, 24, 22, 21,
        // without repeats.
        kinds.push_back(base + i <= kTileKindCount ? base + i : kTileKindCount - i);
    }
    return kinds;
}

std::vector<DealtTile> dealTiles(int total, int k, int hiddenCount, const TileRandom& random) {
    const std::vector<int> kinds = chooseTileKinds(random(), k);
    std::vector<DealtTile> tiles;
    for (int kind : kinds) tiles.insert(tiles.end(), 3, DealtTile{kind, false});
    if (total - 3 * static_cast<int>(kinds.size()) >= 3 && !kinds.empty()) {
        // Whole triples only: 32 cells and 8 kinds leave 8 cells, hence 2 extra triples and 2
        // cells without a tile.
        const int extra = (total - 3 * static_cast<int>(kinds.size())) / 3;
        for (int i = 0; i < extra; ++i) {
            const int kind = kinds[random() % static_cast<std::uint32_t>(kinds.size())];
            tiles.insert(tiles.end(), 3, DealtTile{kind, false});
        }
    }
    shuffleTileList(tiles, random);
    const int hidden = std::min(std::max(hiddenCount, 0), static_cast<int>(tiles.size()));
    for (int i = 0; i < hidden; ++i) tiles[i].hidden = true;
    shuffleTileList(tiles, random);
    return tiles;
}

std::ostream& operator<<(std::ostream& out, const DealtTile& tile) {
    return out << tile.kind << (tile.hidden ? "?" : "");
}

}  // namespace tile
