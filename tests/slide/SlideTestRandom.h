#pragma once
// Seeded random sources for the sliding puzzle tests.

#include <cstdint>
#include <random>
#include <vector>

#include "games/slide/rules/SlideBoard.h"

namespace slide {

inline RandomSource seededRandom(std::uint32_t seed) {
    return [engine = std::mt19937(seed)]() mutable { return static_cast<std::uint32_t>(engine()); };
}

// Plays `script` first, then seeded numbers; counts every draw in `draws`.
inline RandomSource scriptedRandom(std::vector<std::uint32_t> script, int& draws) {
    return [script = std::move(script), next = size_t{0}, engine = std::mt19937(7),
            &draws]() mutable -> std::uint32_t {
        ++draws;
        if (next < script.size()) return script[next++];
        return static_cast<std::uint32_t>(engine());
    };
}

}  // namespace slide
