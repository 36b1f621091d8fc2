#include "engine/system/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint32_t> draw(engine::Pcg32& g, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(g.next());
    return out;
}

std::vector<int> drawRand(engine::Random& r, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(r.rand());
    return out;
}

// The published PCG32 demo sequence for seed 42, stream 54: runs must repeat on every
// machine, so the generator has to be exactly this one.
TEST(Pcg32, MatchesThePublishedSequence) {
    engine::Pcg32 g(42, 54);
    EXPECT_EQ(draw(g, 6), (std::vector<uint32_t>{0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293,
                                                 0xbfa4784b, 0xcbed606e}));
}

TEST(Random, CStreamStartsFromSeedOneAndIsSharedBySrandAndSrandom) {
    engine::Random fresh;
    std::vector<int> unseeded = drawRand(fresh, 5);

    engine::Random seeded;
    seeded.srand(1);
    EXPECT_EQ(drawRand(seeded, 5), unseeded);

    engine::Random::install(&seeded);
    engine::random::srandom(77);
    std::vector<int> viaSrandom = {engine::random::rand(), int(engine::random::random())};
    engine::random::srand(77);
    std::vector<int> viaSrand = {engine::random::rand(), engine::random::rand()};
    EXPECT_EQ(viaSrandom, viaSrand);
    EXPECT_NE(viaSrand, std::vector<int>(unseeded.begin(), unseeded.begin() + 2));
    engine::Random::install(nullptr);
}

TEST(Random, RandStaysWithinItsMaximumAndUsesTheTopBit) {
    engine::Random r;
    r.srand(12345);
    bool topBitSeen = false;
    for (int i = 0; i < 10000; ++i) {
        int v = r.rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, engine::Random::kRandMax);
        topBitSeen |= v >= (1 << 30);
    }
    EXPECT_TRUE(topBitSeen);
}

TEST(Random, Arc4StreamRepeatsForASeedAndIsIndependentOfTheCStream) {
    engine::Random a(9), b(9);
    b.srand(4);  // drawing from or seeding the C stream must not move the other one
    b.rand();
    std::vector<uint32_t> fromA, fromB;
    for (int i = 0; i < 8; ++i) {
        fromA.push_back(a.u32());
        fromB.push_back(b.u32());
    }
    EXPECT_EQ(fromA, fromB);

    a.seedU32(10);
    EXPECT_NE(a.u32(), fromA[0]);
    a.seedU32(9);
    EXPECT_EQ(a.u32(), fromA[0]);
}

TEST(Random, Arc4LowestBitAndSmallModuliAreBalanced) {
    // Games take u32() % n and u32() & 1; a short-period low bit would show here.
    engine::Random r(2026);
    int ones = 0;
    int buckets[7] = {};
    const int n = 70000;
    for (int i = 0; i < n; ++i) {
        uint32_t v = r.u32();
        ones += v & 1u;
        ++buckets[v % 7u];
    }
    EXPECT_NEAR(ones, n / 2, n / 50);
    for (int count : buckets) EXPECT_NEAR(count, n / 7, n / 70);
}

}  // namespace
