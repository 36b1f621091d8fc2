#include "games/hex/rules/HexDraw.h"

#include "data/HexTables.h"

namespace hex {

int drawIndex(int32_t r) {
    const uint64_t value = static_cast<uint32_t>(r) & 0x7fffffffu;
    return static_cast<int>((kHexRandomCount * value) >> 31);
}

int drawType(HexRandomSource& random) {
    // The seed is the sum taken modulo 2^32, as the C library's unsigned seed receives it.
    const int64_t next = random.rand();
    random.srand(static_cast<uint32_t>(static_cast<uint64_t>(next + random.time())));
    return kHexRandom[drawIndex(random.rand())];
}

}  // namespace hex
