/*
 * Hands seeding and drawing straight to the C library, whose one generator state the whole process
 * shares.
 */
#include "games/mine/rules/MineRandom.h"

#include <cstdlib>

namespace mine {

void MineSystemRandom::seed(std::uint32_t seconds) {
    srandom(seconds);
}

std::uint32_t MineSystemRandom::next() {
    return static_cast<std::uint32_t>(std::rand());
}

}  // namespace mine
