#pragma once
// The random source of the tile game: any uniform 32-bit source. The screen passes the
// platform's stream; tests and tools pass a seeded generator.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tile {

using TileRandom = std::function<std::uint32_t()>;

// The game's list shuffle: each entry swaps with one drawn at random (unsigned modulo), so a
// seeded source gives the same order on every machine.
template <typename T>
void shuffleTileList(std::vector<T>& list, const TileRandom& random) {
    const auto n = static_cast<std::uint32_t>(list.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = random() % n;
        std::swap(list[i], list[j]);
    }
}

}  // namespace tile
