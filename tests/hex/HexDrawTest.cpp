// The weighted draw of new pieces.

#include <gtest/gtest.h>

#include <array>

#include "data/HexTables.h"
#include "games/hex/rules/HexDraw.h"
#include "tests/hex/FakeRandom.h"

namespace hex {
namespace {

// The weight of each type as the game's rules give it: its chances out of 45.
constexpr std::array<int, kHexTypeCount> kWeights = {2, 2, 2, 2, 1, 1, 2, 2, 1, 1, 1, 2, 2,
                                                     3, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 7};

TEST(HexDraw, IndexIsTheIntegerPartOfFortyFiveTimesTheValueOverTwoToTheThirtyOne) {
    struct Case {
        int32_t r;
        int index;
    };
    const Case cases[] = {
        {0, 0},           {47721858, 0},    {47721859, 1},    {1073741823, 22},
        {1073741824, 22}, {2100000000, 44}, {2147483647, 44}, {-1, 44},
    };
    for (const Case& c : cases) EXPECT_EQ(drawIndex(c.r), c.index) << c.r;
}

TEST(HexDraw, ReseedsWithItsNextValuePlusTheTimeThenDraws) {
    test::ScriptedRandom random({2147483000, 0}, 1000);
    EXPECT_EQ(drawType(random), 24);  // index 0
    ASSERT_EQ(random.seeds.size(), 1u);
    EXPECT_EQ(random.seeds[0], 2147484000u);  // the sum does not wrap into a negative seed

    test::ScriptedRandom last({5, 2147483647}, 7);
    EXPECT_EQ(drawType(last), 13);  // index 44
    EXPECT_EQ(last.seeds, (std::vector<uint32_t>{12}));
}

TEST(HexDraw, EveryEntryOfTheTableGivesTheWeightsOfTheTypes) {
    std::array<int, kHexTypeCount> counts{};
    for (int index = 0; index < kHexRandomCount; ++index) {
        test::ScriptedRandom first;
        first.queueDrawOf(index);
        const int type = drawType(first);
        // The last value of the same bucket picks the same entry.
        test::ScriptedRandom lastOfBucket(
            {0, static_cast<int32_t>(((static_cast<int64_t>(index) + 1) << 31) / 45 - 1)});
        EXPECT_EQ(drawType(lastOfBucket), type) << "index " << index;
        ASSERT_TRUE(type >= 0 && type < kHexTypeCount);
        ++counts[type];
    }
    EXPECT_EQ(counts, kWeights);
}

TEST(HexDraw, ASeededRunFollowsTheWeightsAndRepeats) {
    constexpr int kDraws = 45 * 400;
    test::SeededRandom random(20260101);
    std::array<int, kHexTypeCount> counts{};
    std::vector<int> firstTwenty;
    for (int n = 0; n < kDraws; ++n) {
        const int type = drawType(random);
        ++counts[type];
        if (n < 20) firstTwenty.push_back(type);
    }
    double chiSquare = 0;
    for (int type = 0; type < kHexTypeCount; ++type) {
        const double expected = kDraws * kWeights[type] / 45.0;
        chiSquare += (counts[type] - expected) * (counts[type] - expected) / expected;
        EXPECT_NEAR(counts[type], expected, 0.25 * expected) << "type " << type;
    }
    EXPECT_LT(chiSquare, 51.2);  // 24 degrees of freedom, p = 0.001

    test::SeededRandom again(20260101);
    std::vector<int> repeated;
    for (int n = 0; n < 20; ++n) repeated.push_back(drawType(again));
    EXPECT_EQ(repeated, firstTwenty);
}

}  // namespace
}  // namespace hex
