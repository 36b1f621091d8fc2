// The bird game's rules without drawing: motion, scrolling and recycling, pipe heights,
// medals, the best score, the interstitial cadence, the colour flags and the digit layout.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "games/flight/rules/FlightDigits.h"
#include "games/flight/rules/FlightMotion.h"
#include "games/flight/rules/FlightPipes.h"
#include "games/flight/rules/FlightScore.h"

namespace flight {
namespace {

constexpr float kFrame = 1.0f / 60;

// A flap and the fall after it, frame by frame, against the sums of the stepping rule:
// v_n = 420 - 15 n, y_n = y_0 + (420 n - 15 n (n + 1) / 2) / 60.
TEST(FlightMotion, FlapAndFallFollowTheStepRule) {
    BirdMotion bird{1000, 0, true};
    bird.flap();
    for (int n = 1; n <= 90; ++n) {
        bird.step(kFrame);
        SCOPED_TRACE(n);
        EXPECT_NEAR(bird.vy, 420 - 15 * n, 1e-3);
        EXPECT_NEAR(bird.y, 1000 + (420.0 * n - 15.0 * n * (n + 1) / 2) / 60, 1e-2);
    }
    // Without gravity (the ready state) the bird keeps its speed, here none.
    BirdMotion hovering{500, 0, false};
    for (int n = 0; n < 30; ++n) hovering.step(kFrame);
    EXPECT_EQ(hovering, (BirdMotion{500, 0, false}));
}

TEST(FlightMotion, NoseFollowsTheSpeedWithinItsLimits) {
    struct Case {
        double vy;
        float rotation;
    };
    for (Case c : std::vector<Case>{
             {420, -30}, {-150, -30}, {-300, 0}, {-450, 30}, {-750, 90}, {-2000, 90}, {0, -30}}) {
        SCOPED_TRACE(c.vy);
        EXPECT_FLOAT_EQ(birdRotation(c.vy), c.rotation);
    }
}

TEST(FlightPipes, HeightsLieIn128To700WithTheDoubledBands) {
    std::map<int, int> hits;
    for (int r = 0; r < kHeightModulus; ++r) ++hits[pipeHeight(r)];
    EXPECT_EQ(hits.begin()->first, 128);
    EXPECT_EQ(hits.rbegin()->first, 700);
    for (int h : {256, 300, 383, 573, 599}) EXPECT_EQ(hits[h], 2) << h;
    for (int h : {128, 255, 384, 572, 600, 700}) EXPECT_EQ(hits[h], 1) << h;
}

// A pair at -208 is not yet recycled; the step that takes it to -210 sends it to 1892.
TEST(FlightPipes, PairsComeBackOnTheRightOnceBelowTheEdge) {
    float x = -206;
    EXPECT_FALSE(scrollPipe(x));
    EXPECT_EQ(x, -208);
    EXPECT_TRUE(scrollPipe(x));
    EXPECT_EQ(x, kPipeRespawnX);

    // Three pairs 700 apart stay about 700 apart through their recycling: a pair goes round
    // 2102 units, so the spacing moves by one step while the pairs take their turns.
    std::vector<float> xs(kPipeStarts.begin(), kPipeStarts.end());
    for (int tick = 0; tick < 20000; ++tick) {
        for (float& p : xs) scrollPipe(p);
        for (size_t i = 0; i < xs.size(); ++i) {
            float gap = xs[(i + 1) % 3] - xs[i];
            if (gap < 0) gap += 2102;
            ASSERT_GE(gap, 698) << tick;
            ASSERT_LE(gap, 702) << tick;
        }
    }
}

TEST(FlightPipes, LandStripsTakeTurnsWithoutAGap) {
    LandStrips strips(336);
    EXPECT_EQ(strips.second, 1336);
    bool wrapped = false;
    for (int tick = 0; tick < 2000; ++tick) {
        strips.scroll();
        // The screen (up to 1336 wide) is always covered by one strip of 1344 or the other.
        ASSERT_LE(strips.first, 0);
        ASSERT_LE(strips.second, 0 + 1336);
        ASSERT_GE(strips.first + 1344, strips.second) << strips;
        if (strips.second == 0) {
            EXPECT_EQ(strips.first, 0) << tick;
            wrapped = true;
        }
    }
    EXPECT_TRUE(wrapped);
}

TEST(FlightScore, MedalForEachBand) {
    const std::map<int, std::string> medals{
        {-1, ""},         {0, ""},          {1, "medals_0"},  {19, "medals_0"}, {20, "medals_1"},
        {29, "medals_1"}, {30, "medals_2"}, {49, "medals_2"}, {50, "medals_3"}, {999, "medals_3"}};
    for (const auto& [score, medal] : medals) EXPECT_EQ(medalFrameName(score), medal) << score;
}

TEST(FlightScore, BestIsKeptOnlyWhenBeaten) {
    EXPECT_EQ(gameEndFor(7, 5), (GameEnd{7, 7, true}));
    EXPECT_EQ(gameEndFor(5, 5), (GameEnd{5, 5, false}));
    EXPECT_EQ(gameEndFor(3, 5), (GameEnd{3, 5, false}));
    EXPECT_EQ(gameEndFor(0, 0), (GameEnd{0, 0, false}));
    EXPECT_EQ(bestAfter(0, 0), 0);
    EXPECT_EQ(bestAfter(6, 5), 6);
    EXPECT_EQ(bestAfter(5, 5), 5);
}

// Short games show an interstitial every second one since the last long game; every game of
// 6 or more shows one and starts the count again.
TEST(FlightScore, InterstitialCadence) {
    int32_t count = 0;
    std::vector<bool> shown;
    for (int score : {0, 5, 3, 6, 2, 1, 1, 12, 4})
        shown.push_back(countGameForInterstitial(count, score));
    EXPECT_EQ(shown,
              (std::vector<bool>{false, true, false, true, false, true, false, true, false}));
    EXPECT_EQ(count, 1);
}

TEST(FlightScore, ColourIsPickedFirstKeptSecondPickedAfter) {
    BirdColourFlags flags;
    std::vector<bool> picks;
    for (int game = 0; game < 5; ++game) picks.push_back(flags.nextGamePicks());
    EXPECT_EQ(picks, (std::vector<bool>{true, false, true, true, true}));
}

// "12" with a step of 10: where the edges of its two digits fall for each alignment.
TEST(FlightDigits, TwelveByAlignment) {
    EXPECT_EQ(digitsUnitsFirst(12), (std::vector<int>{2, 1}));
    EXPECT_EQ(digitsUnitsFirst(0), (std::vector<int>{0}));
    EXPECT_EQ(digitsUnitsFirst(305), (std::vector<int>{5, 0, 3}));
    const float step = 10;
    // k = 0 is the "2", k = 1 the "1".
    EXPECT_EQ(digitPlace(kDigitsRightAligned, 2, 0, step), (DigitPlace{20, 1}));
    EXPECT_EQ(digitPlace(kDigitsRightAligned, 2, 1, step), (DigitPlace{10, 1}));
    EXPECT_EQ(digitPlace(kDigitsLeftAligned, 2, 0, step), (DigitPlace{10, 0}));
    EXPECT_EQ(digitPlace(kDigitsLeftAligned, 2, 1, step), (DigitPlace{0, 0}));
    EXPECT_EQ(digitPlace(kDigitsCentred, 2, 0, step), (DigitPlace{10, 0.5f}));
    EXPECT_EQ(digitPlace(kDigitsCentred, 2, 1, step), (DigitPlace{0, 0.5f}));
    // An odd count is centred on the origin.
    EXPECT_EQ(digitPlace(kDigitsCentred, 3, 1, step), (DigitPlace{0, 0.5f}));
}

}  // namespace
}  // namespace flight
