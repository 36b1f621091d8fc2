#include <gtest/gtest.h>

#include "games/dot/rules/DotBot.h"
#include "games/dot/rules/DotLevel.h"
#include "tests/dot/DotTestBoards.h"

namespace dot {
namespace {

TEST(DotLevelTables, EveryLevelKeepsTheRulesAndTheEntriesPastTheLastLevelAreZero) {
    for (int level = 0; level < kDotLevels; ++level) {
        const auto faults = dotLevelFaults(dotLevelSpec(level));
        EXPECT_TRUE(faults.empty()) << "level " << level << ": " << faults.front();
    }
    for (int level = kDotLevels; level < kDotTableSize; ++level) {
        ASSERT_EQ(kDotRow[level] | kDotCol[level] | kDotMove[level] | kDotType[level] |
                      kCount[level] | kNeed1[level],
                  0)
            << level;
        for (int r = 0; r < kDotSide; ++r)
            for (int c = 0; c < kDotSide; ++c)
                ASSERT_EQ(kDotLevel[level][r][c] | kDotIce[level][r][c], 0) << level;
    }
}

TEST(DotLevelTables, TheRowsSetByHandStandAsGiven) {
    struct Row {
        int level, rows, cols, moves, type, typeCount, sink;
        std::array<int, 5> need;
        const char* layout;
        const char* ice;
    };
    const Row rows[] = {
        {0,
         4,
         4,
         20,
         123000,
         3,
         0,
         {1015, 2015, 3015},
         "2 2 2 2 / 1 3 1 3 / 1 3 1 3 / 1 3 1 3",
         ""},
        {1, 5, 5, 30, 123400, 4, 0, {4015, 3015, 2015, 1015}, nullptr, nullptr},
        {10,
         5,
         5,
         20,
         123600,
         4,
         1,
         {6004},
         "3 2 1 2 3 / 3 2 1 2 3 / 3 1 A 1 3 / 3 2 1 2 3 / 3 2 1 2 3",
         ""},
        {13,
         5,
         4,
         35,
         123600,
         4,
         2,
         {6010, 1040, 2040, 3040},
         "A x x A / . . . . / . . . . / . . . . / . . . .",
         ""},
        {18, 8, 7, 30, 123456, 6, 2, {6006}, nullptr, nullptr},
        {50,
         4,
         4,
         25,
         123400,
         4,
         0,
         {7004},
         ". . . . / . . . . / . . . . / . . . .",
         "- - - - / - i i - / - i i - / - - - -"},
        {65, 8, 7, 45, 123456, 6, 3, {6010, 7038}, nullptr, nullptr},
        {75,
         7,
         3,
         25,
         123000,
         3,
         0,
         {1015, 2015, 3015},
         ". . . / . . . / . . . / . 1 1 / x F x / F F F / F F F",
         ""},
        {100,
         5,
         7,
         15,
         140000,
         2,
         0,
         {1050, 4050},
         "K K K 1 K K K / K K K 4 K K K / K K K 4 K K K / K K K 4 K K K / K K K K K K K",
         ""},
        {124,
         8,
         7,
         45,
         123400,
         4,
         0,
         {7020},
         "3 3 3 . . 1 1 / 3 3 3 x . 1 1 / . . . x . . . / K K K K K K K / K K K x K K K / "
         "F K x F x K F / F x x F x x F / F F F F F F F",
         "i i i i i i i / - - - - - - - / - - - - - - - / - - - - - - - / - - - - - - - / "
         "i - - i - - i / i - - i - - i / i i i i i i i"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        const DotLevelSpec s = dotLevelSpec(row.level);
        EXPECT_EQ(s.rows, row.rows);
        EXPECT_EQ(s.cols, row.cols);
        EXPECT_EQ(s.moves, row.moves);
        EXPECT_EQ(s.type, row.type);
        EXPECT_EQ(s.typeCount, row.typeCount);
        EXPECT_EQ(s.sink, row.sink);
        EXPECT_EQ(s.need, row.need);
        if (row.layout == nullptr) continue;
        std::array<std::array<int, kDotSide>, kDotSide> layout{};
        std::array<std::array<int, kDotSide>, kDotSide> ice{};
        test::readRows(row.layout, row.rows, layout, false);
        test::readRows(row.ice, row.rows, ice, true);
        EXPECT_EQ(s.layout, layout);
        EXPECT_EQ(s.ice, ice);
    }
    // Row 0 is the bottom row: level 0's row of 2s is the top one.
    EXPECT_EQ(kDotLevel[0][3][0], 2);
    EXPECT_EQ(kDotLevel[0][0][0], 1);
}

TEST(DotLevelTables, StoredLevelsOutsideTheTablesAreBroughtIntoRange) {
    EXPECT_EQ(clampDotLevel(-5), 0);
    EXPECT_EQ(clampDotLevel(500), 499);
    EXPECT_FALSE(isDotLevelPlayable(125));
    EXPECT_EQ(dotLevelSpec(100000).rows, 0);  // the last entry, never past it
}

// The generator's own check plays every level many times; here a sample of the made levels,
// a few games each, so that a change of the rules that breaks the levels shows in CI.
TEST(DotLevelTables, TheBotWinsASampleOfTheMadeLevels) {
    for (int level = 2; level < kDotLevels; level += 9) {
        if (level == 13 || level == 18 || level == 65 || level == 124) continue;
        EXPECT_GE(DotBot::winsOf(dotLevelSpec(level), 4242, 6, DotBot::itemsOn(level)), 2)
            << "level " << level;
    }
}

// The rows set by hand are played by the bot that wins them at the least cost: the quick one
// where its greedy look one turn ahead suffices, the careful one (each link played a few turns
// ahead, items used for stuck anchors) for the hard ones. Each must win most of its games.
// Left out: level 65, whose long games would make the test slow under the sanitizers (the
// generator's report plays it), and level 124, which the careful bot wins only about six games
// in ten, too near the line for a handful of games (the report plays a hundred).
TEST(DotLevelTables, TheBotWinsMostGamesOfTheRowsSetByHand) {
    struct Case {
        int level;
        DotBotCare care;
    };
    const Case cases[] = {{0, DotBotCare::Quick},    {1, DotBotCare::Quick},
                          {10, DotBotCare::Careful}, {13, DotBotCare::Careful},
                          {18, DotBotCare::Careful}, {50, DotBotCare::Quick},
                          {75, DotBotCare::Quick},   {100, DotBotCare::Quick}};
    constexpr int kGames = 10;
    for (const Case& c : cases) {
        EXPECT_GT(2 * DotBot::winsOf(dotLevelSpec(c.level), 2000, kGames, DotBot::itemsOn(c.level),
                                     c.care),
                  kGames)
            << "level " << c.level;
    }
}

}  // namespace
}  // namespace dot
