#pragma once
// The weighted draw of a new piece from kHexRandom.

#include <cstdint>

namespace hex {

// The C-style generator and clock the draw relies on: rand() in 0 to 2^31 - 1 from a state
// that srand() seeds, and the time in whole seconds. The screen passes the platform's own;
// tests pass a seeded one, so every draw repeats from its seed.
class HexRandomSource {
  public:
    virtual ~HexRandomSource() = default;
    virtual int32_t rand() = 0;
    virtual void srand(uint32_t seed) = 0;
    virtual int64_t time() = 0;
};

// The draw table entry for a raw value r of rand(): the integer part of 45 * r / 2^31.
// Values outside 0 to 2^31 - 1 are brought into range so that the index always is.
int drawIndex(int32_t r);

// Draws a piece type: reseeds with its next value plus the time, then draws one value and
// picks the entry of kHexRandom for it.
int drawType(HexRandomSource& random);

}  // namespace hex
