#include "engine/system/Random.h"

#include "engine/base/Log.h"

namespace engine {
namespace {
// Fixed stream selectors so the two sources never walk the same sequence for one seed.
constexpr uint64_t kArc4Stream = 0x61726334;  // "arc4"
constexpr uint64_t kCStream = 0x72616e64;     // "rand"

Random* installed = nullptr;
}  // namespace

void Pcg32::seed_(uint64_t seed, uint64_t stream) {
    state_ = 0;
    increment_ = (stream << 1u) | 1u;
    next();
    state_ += seed;
    next();
}

uint32_t Pcg32::next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

Random& Random::instance() {
    if (!installed) {
        // Code run outside an engine (a tool, a unit test of one class) still gets numbers.
        static Random fallback;
        logOnce(LogLevel::Warn, "engine", "random-fallback",
                "random numbers used with no engine running; using a default source");
        return fallback;
    }
    return *installed;
}

void Random::install(Random* random) {
    installed = random;
}

void Random::uninstall(Random* random) {
    if (installed == random) installed = nullptr;
}

Random::Random(uint64_t arc4Seed) : arc4_(arc4Seed, kArc4Stream), c_(1, kCStream) {}

uint32_t Random::u32() {
    return arc4_.next();
}
void Random::seedU32(uint64_t seed) {
    arc4_.seed(seed, kArc4Stream);
}

void Random::srand(unsigned seed) {
    c_.seed(seed, kCStream);
}
int Random::rand() {
    return static_cast<int>(c_.next() >> 1);
}

}  // namespace engine
