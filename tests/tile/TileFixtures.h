#pragma once
// Small boards for the tile tests, drawn as text: one block of rows per layer, '#' a tile.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "games/tile/rules/TileBoard.h"
#include "games/tile/rules/TileGrid.h"

namespace tile::test {

// Layers from the lowest up, each a list of equal rows.
inline TileGrid gridOf(std::initializer_list<std::vector<std::string>> layers) {
    const std::vector<std::string>& first = *layers.begin();
    TileGrid grid(static_cast<int>(layers.size()), static_cast<int>(first[0].size()),
                  static_cast<int>(first.size()));
    int n = 1;
    for (const std::vector<std::string>& rows : layers) {
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
                if (rows[r][c] == '#') grid.set(n, c, r, true);
            }
        }
        ++n;
    }
    return grid;
}

// A board whose tiles get the kinds in the grid's hand-out order (layer by layer, column by
// column, each column from the top), all face up.
inline TileBoard boardOf(const TileGrid& grid, std::initializer_list<int> kinds) {
    std::vector<DealtTile> dealt;
    for (int kind : kinds) dealt.push_back({kind, false});
    return TileBoard(grid, dealt);
}

// A flat board of `kinds.size()` free tiles in one row (two cells apart).
inline TileBoard flatBoard(std::initializer_list<int> kinds) {
    const int count = static_cast<int>(kinds.size());
    TileGrid grid(1, 2 * count, 2);
    for (int i = 0; i < count; ++i) grid.set(1, 2 * i, 0, true);
    return boardOf(grid, kinds);
}

// A source that repeats a fixed list of numbers.
struct ScriptedRandom {
    std::vector<std::uint32_t> values;
    size_t next = 0;
    std::uint32_t operator()() { return values[next++ % values.size()]; }
};

}  // namespace tile::test
