// The count-up of awards into the score, the high score, and how scores are written.

#include <gtest/gtest.h>

#include "games/hex/rules/HexScoreCounter.h"
#include "games/hex/rules/HexScoreText.h"

namespace hex {
namespace {

TEST(HexScoreCounter, CountsAnAwardPointByPointAndRaisesTheHighScoreOncePassed) {
    HexScoreCounter counter(0, 30);
    EXPECT_EQ(counter.award(40), 40);
    EXPECT_DOUBLE_EQ(HexScoreCounter::tickInterval(counter.owed()), 0.5 / 40);
    for (int n = 1; n <= 40; ++n) {
        ASSERT_TRUE(counter.tick());
        EXPECT_EQ(counter.score(), n);
        EXPECT_EQ(counter.high(), std::max(30, n));
    }
    EXPECT_FALSE(counter.tick());
    EXPECT_EQ(counter, HexScoreCounter(40, 40));

    HexScoreCounter below(100, 4096);
    below.award(220);
    below.settle();
    EXPECT_EQ(below.score(), 320);
    EXPECT_EQ(below.high(), 4096);
}

TEST(HexScoreCounter, OverlappingAwardsBothReachTheScoreInFull) {
    HexScoreCounter counter(500, 0);
    counter.award(140);
    for (int n = 0; n < 50; ++n) counter.tick();
    // The second award arrives while the first is still counting: the screen re-schedules
    // with everything still owed.
    EXPECT_EQ(counter.award(375), 90 + 375);
    int ticks = 0;
    while (counter.tick()) ++ticks;
    EXPECT_EQ(ticks, 465);
    EXPECT_EQ(counter.score(), 500 + 140 + 375);
    EXPECT_EQ(counter.high(), counter.score());

    EXPECT_EQ(counter.award(0), 0);
    EXPECT_EQ(counter.award(-5), 0);  // nothing negative is ever owed
    EXPECT_DOUBLE_EQ(HexScoreCounter::tickInterval(0), 0.0);
}

// Stored scores at either end of their range: the score stops at the largest int32_t rather
// than wrapping, and a negative one counts as nothing.
TEST(HexScoreCounter, ScoresAtTheEdgesOfTheirRangeNeitherWrapNorGoBelowZero) {
    constexpr int32_t kMax = 2147483647;
    HexScoreCounter top(kMax, kMax);
    EXPECT_EQ(top.award(75), 0);
    EXPECT_FALSE(top.tick());
    top.settle();
    EXPECT_EQ(top.score(), kMax);
    HexScoreCounter near(kMax - 10, 0);
    EXPECT_EQ(near.award(75), 10);
    EXPECT_EQ(near.award(kMax), 10);
    near.settle();
    EXPECT_EQ(near.score(), kMax);
    EXPECT_EQ(near.high(), kMax);
    HexScoreCounter damaged(-2147483647 - 1, -5);
    EXPECT_EQ(damaged.score(), 0);
    EXPECT_EQ(damaged.high(), 0);
    damaged.award(135);
    damaged.settle();
    EXPECT_EQ(damaged.score(), 135);
}

TEST(HexScoreText, GroupsDigitsInThrees) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1 000"},
        {2500, "2 500"},
        {4096, "4 096"},
        {100005, "100 005"},
        {999999, "999 999"},
        {1000000, "1 000 000"},
        {1234567, "1 234 567"},
        {999999999, "999 999 999"},
        {1000000000, "1000000000"},
        {-1500, "-1500"},
    };
    for (auto [n, text] : cases) EXPECT_EQ(groupedNumber(n), text) << n;
}

TEST(HexScoreText, HighRowOffsetsGrowWithTheNumber) {
    struct Case {
        int32_t n;
        float label;
        float icon;
    };
    const Case cases[] = {
        {0, 24, -24},      {9, 24, -24},       {10, 28, -30},
        {999, 32, -38},    {4096, 32, -58},    {10000, 36, -66},
        {999999, 36, -76}, {1000000, 36, -98}, {99999999, 36, -108},
    };
    for (const Case& c : cases) {
        const auto step = highRowOffsets(c.n);
        ASSERT_TRUE(step) << c.n;
        EXPECT_EQ(step->label, c.label) << c.n;
        EXPECT_EQ(step->icon, c.icon) << c.n;
    }
    EXPECT_FALSE(highRowOffsets(100000000));
}

}  // namespace
}  // namespace hex
