/*
 * Checks the bookkeeping around games: results go into running win counts and, against the
 * computer, into per-level statistics, and a setting decides who opens the next game. The
 * per-level arrays are indexed by level minus one.
 */
#include <gtest/gtest.h>

#include "games/four/rules/FourTotals.h"

namespace four {
namespace {

TEST(FourTotals, OnePlayerResultsCountAtTheirLevel) {
    FourTotals totals;
    totals.gameStarted(true, 2);
    totals.gameEnded(FourResult::Player1Won, true, 2);
    totals.gameStarted(true, 2);
    totals.gameEnded(FourResult::Draw, true, 2);
    totals.gameStarted(true, 2);
    totals.gameEnded(FourResult::Player2Won, true, 2);
    FourTotals expected;
    expected.playerWins1 = 2;
    expected.playerWins2 = 2;  // the draw counts for both
    expected.played = {0, 3, 0};
    expected.won = {0, 1, 0};
    expected.draw = {0, 1, 0};
    // The win gives 3 points, the draw 1 and the loss none, so level 2 holds 4.
    expected.totalScore = {0, 4, 0};
    EXPECT_EQ(totals, expected) << totals;
}

TEST(FourTotals, TwoPlayerGamesTouchOnlyTheRunsWins) {
    FourTotals totals;
    totals.gameStarted(false, 1);
    totals.gameEnded(FourResult::Player1Won, false, 1);
    totals.gameEnded(FourResult::Draw, false, 1);
    FourTotals expected;
    expected.playerWins1 = 2;
    expected.playerWins2 = 1;
    EXPECT_EQ(totals, expected) << totals;
    totals.resetRunWins();
    // The per-level numbers were never touched by the two-player games, so clearing the run's wins
    // leaves the totals equal to new ones.
    EXPECT_EQ(totals, FourTotals{});
}

TEST(FourTotals, ALevelOutOfRangeCountsAtTheNearestLevel) {
    FourTotals totals;
    totals.gameStarted(true, 0);
    totals.gameStarted(true, 7);
    EXPECT_EQ(totals.played, (std::array<int, kLevels>{1, 0, 1}));
}

TEST(FourStarter, FollowsTheFirstPlayerSetting) {
    struct Case {
        int fourFirst, first, afterFirst, afterSecond;
    };
    // Settings 1 and 2 fix the starter; 3 begins with player 1 and alternates, giving 1, 2, 1.
    for (const Case& c : {Case{1, 1, 1, 1}, Case{2, 2, 2, 2}, Case{3, 1, 2, 1}}) {
        const int first = firstStartPlayer(c.fourFirst);
        const int second = nextStartPlayer(c.fourFirst, first);
        EXPECT_EQ(first, c.first) << c.fourFirst;
        EXPECT_EQ(second, c.afterFirst) << c.fourFirst;
        EXPECT_EQ(nextStartPlayer(c.fourFirst, second), c.afterSecond) << c.fourFirst;
    }
    EXPECT_EQ(nextStartPlayer(3, 0), 2);  // an unset starter was player 1
}

}  // namespace
}  // namespace four
