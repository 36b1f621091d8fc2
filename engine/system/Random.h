#pragma once
// The random sources the games draw from, in place of the C library's: one stream for
// `arc4random` and one C-style stream shared by `srand`/`srandom`/`rand`/`random`. Both are
// PCG32, so a seeded run repeats on every machine and C library.

#include <cstdint>

namespace engine {

// The PCG32 generator (64-bit state, 32-bit output, XSH-RR permutation).
class Pcg32 {
  public:
    explicit Pcg32(uint64_t seed = 0, uint64_t stream = 0) { seed_(seed, stream); }
    void seed(uint64_t seed, uint64_t stream = 0) { seed_(seed, stream); }
    uint32_t next();

  private:
    void seed_(uint64_t seed, uint64_t stream);
    uint64_t state_ = 0;
    uint64_t increment_ = 1;
};

class Random {
  public:
    // Largest value `rand()` returns, whatever the C library's RAND_MAX is.
    static constexpr int kRandMax = 2147483647;

    // The instance installed by the running engine.
    static Random& instance();
    static void install(Random* random);
    // Uninstalls `random` if it is the one installed.
    static void uninstall(Random* random);

    // The `arc4random` stream starts from `arc4Seed`; the C-style stream from seed 1, as a
    // program that never calls `srand` expects.
    explicit Random(uint64_t arc4Seed = 0);

    uint32_t u32();
    void seedU32(uint64_t seed);

    void srand(unsigned seed);
    int rand();  // 0 ... kRandMax

  private:
    Pcg32 arc4_;
    Pcg32 c_;
};

// Free stand-ins for the C calls, on the installed instance.
namespace random {
inline uint32_t u32() {
    return Random::instance().u32();
}
inline int rand() {
    return Random::instance().rand();
}
inline long random() {
    return Random::instance().rand();
}
inline void srand(unsigned seed) {
    Random::instance().srand(seed);
}
inline void srandom(unsigned seed) {
    Random::instance().srand(seed);
}
}  // namespace random

}  // namespace engine
