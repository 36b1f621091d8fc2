#include <gtest/gtest.h>

#include "data/MineTables.h"
#include "games/mine/rules/MineCustom.h"
#include "games/mine/rules/MineRecords.h"

namespace mine {
namespace {

TEST(MineSizes, PresetsCustomAndStoredNonsense) {
    const MineCustom stored{12, 12, 20};
    EXPECT_EQ(boardSize(0, stored), (MineSize{9, 9, 10}));
    EXPECT_EQ(boardSize(1, stored), (MineSize{16, 16, 40}));
    EXPECT_EQ(boardSize(2, stored), (MineSize{16, 30, 99}));
    EXPECT_EQ(boardSize(3, MineCustom{20, 10, 30}), (MineSize{10, 20, 30}));
    EXPECT_EQ(boardSize(7, stored), (MineSize{9, 9, 10}));
    EXPECT_EQ(boardSize(-1, stored), (MineSize{9, 9, 10}));
    // A damaged settings file: every value comes back into its bounds, mines below the cells.
    EXPECT_EQ(boardSize(3, MineCustom{1000, -3, 99999}), (MineSize{9, 30, 100}));
    EXPECT_EQ(boardSize(3, MineCustom{9, 9, 81}), (MineSize{9, 9, 16}));
    EXPECT_EQ(boardSize(3, MineCustom{12, 12, 0}), (MineSize{12, 12, 10}));

    // The size texts' table gives width first.
    for (int level = 0; level < 4; ++level) {
        EXPECT_EQ(mineArray[level][0], gameLevelDetail[level][1]) << level;
        EXPECT_EQ(mineArray[level][1], gameLevelDetail[level][0]) << level;
        EXPECT_EQ(mineArray[level][2], gameLevelDetail[level][2]) << level;
    }
}

TEST(MineSizes, SlidersStoreWholeValuesAndOnlyLowerTheMines) {
    EXPECT_EQ(MineCustom::maxMines(9, 9), 16);
    EXPECT_EQ(MineCustom::maxMines(30, 24), 475);

    MineCustom custom{30, 24, 400};
    custom.setWidth(12.9);  // stopped between two whole values: the lower one
    EXPECT_EQ(custom, (MineCustom{12, 24, 133}));
    custom.setHeight(9.0);
    EXPECT_EQ(custom, (MineCustom{12, 9, 28}));
    custom.setWidth(30);  // growing again does not raise the count
    custom.setHeight(24);
    EXPECT_EQ(custom, (MineCustom{30, 24, 28}));
    custom.setMines(475.99);
    EXPECT_EQ(custom.mines, 475);
    custom.setMines(1.0);  // below the slider's minimum
    EXPECT_EQ(custom.mines, 10);
    custom.setWidth(100);
    custom.setHeight(2);
    EXPECT_EQ(custom, (MineCustom{30, 9, 10}));
}

TEST(MineRecords, BestTimesAndCustomWins) {
    struct Case {
        std::int32_t level, seconds, before, after;
    };
    const Case cases[] = {
        {0, 50, 0, 50},   // first win
        {1, 60, 50, 50},  // slower: kept
        {2, 40, 50, 40},  // faster
        {0, 0, 0, 0},     // 0 seconds is stored as 0 ...
        {0, 30, 0, 30},   // ... and the next win treats it as no time
        {3, 999, 2, 3},   // the custom entry counts wins whatever the time
    };
    for (const Case& c : cases) {
        MineBest best{};
        best[static_cast<std::size_t>(c.level)] = c.before;
        const MineWinRecord record = recordWin(c.level, c.seconds, best);
        EXPECT_EQ(record.value, c.after) << c.level << " " << c.seconds;
        EXPECT_EQ(best[static_cast<std::size_t>(c.level)], c.after);
        EXPECT_EQ(record.key, "mineBestKey" + std::to_string(c.level));
    }
    MineBest best{};
    EXPECT_EQ(recordWin(9, 12, best), (MineWinRecord{0, 12, "mineBestKey0"}));

    EXPECT_FALSE(hasResult(0, 0));
    EXPECT_TRUE(hasResult(2, 1));
    EXPECT_FALSE(hasResult(3, 0));
    EXPECT_TRUE(hasResult(3, 1));
}

TEST(MineRecords, EveryThirdLossShowsAnInterstitial) {
    const bool expected[] = {false, false, false, true, false, false, true};
    for (std::int32_t losses = 0; losses < 7; ++losses)
        EXPECT_EQ(lossShowsInterstitial(losses), expected[losses]) << losses;
}

}  // namespace
}  // namespace mine
