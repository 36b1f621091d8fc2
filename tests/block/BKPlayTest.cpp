#include "games/block/rules/BKPlay.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/BlockDaily.h"
#include "data/BlockTables.h"

namespace block {
namespace {

// Always draws band A index 12: the single cell, type 18.
uint32_t singles() {
    return 12;
}

Random counter(uint32_t start) {
    auto n = std::make_shared<uint32_t>(start);
    return [n]() { return (*n)++; };
}

TEST(BKNormalGame, NewGameDrawsThreeAndRefillsWhenUsedUp) {
    auto game = BKNormalGame::newGame(singles);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(game.slotType(slot), 18);
    EXPECT_FALSE(game.drop(0, 6, 8, singles) && game.drop(0, 5, 8, singles)) << "slot 0 used";
    EXPECT_EQ(game.slotType(0), kEmptySlot);
    ASSERT_TRUE(game.drop(1, 5, 8, singles));
    EXPECT_EQ(game.slotType(2), 18);
    ASSERT_TRUE(game.drop(2, 4, 8, singles));
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(game.slotType(slot), 18) << "refilled";
    EXPECT_EQ(game.board().occupiedCount(), 3);
    EXPECT_FALSE(game.drop(5, 0, 3, singles));
    EXPECT_FALSE(game.drop(0, 6, 8, singles)) << "occupied cell";
}

TEST(BKNormalGame, StoredMappingRoundTrips) {
    auto game = BKNormalGame::newGame(singles);
    ASSERT_TRUE(game.drop(1, 1, 5, singles));  // the single cell onto column 3, row 2
    game.addPoints(7);
    const auto stored = game.stored();
    EXPECT_EQ(stored.bkBoard[2 * 9 + 3], 1) << "row * 9 + column";
    EXPECT_EQ(stored.bkBoard[3 * 9 + 2], 0);
    EXPECT_EQ(stored.bkTrough, (std::array<int32_t, 3>{18, kEmptySlot, 18}));
    EXPECT_EQ(stored.bkScore, 7);
    EXPECT_EQ(BKNormalGame::resume(stored, singles), game);
}

TEST(BKNormalGame, DamagedStoredGameIsReadSafely) {
    BKStoredGame stored;
    stored.bkBoard[0] = 7;
    stored.bkBoard[1] = 1;
    stored.bkTrough = {43, -5, 10};
    stored.bkScore = -3;
    const auto game = BKNormalGame::resume(stored, singles);
    EXPECT_FALSE(game.board().isOccupied(0, 0));
    EXPECT_TRUE(game.board().isOccupied(1, 0));
    EXPECT_EQ(game.slotType(0), kEmptySlot);
    EXPECT_EQ(game.slotType(1), kEmptySlot);
    EXPECT_EQ(game.slotType(2), 10);
    EXPECT_EQ(game.score(), 0);
    // No piece left at all: a fresh trough, so the game can go on.
    BKStoredGame empty;
    const auto refilled = BKNormalGame::resume(empty, singles);
    EXPECT_EQ(refilled.slotType(0), 18);
    EXPECT_FALSE(refilled.isOver());
}

TEST(BKNormalGame, OverWhenNoWaitingPieceFits) {
    BKStoredGame stored;
    stored.bkBoard.fill(1);
    for (int c = 0; c < 9; c += 2) stored.bkBoard[4 * 9 + c] = 0;  // lone holes
    stored.bkTrough = {10, kEmptySlot, 11};
    auto game = BKNormalGame::resume(stored, singles);
    EXPECT_FALSE(game.isMovable(0));
    EXPECT_TRUE(game.isOver());
    stored.bkTrough = {10, 18, 11};
    game = BKNormalGame::resume(stored, singles);
    EXPECT_TRUE(game.isMovable(1));
    EXPECT_FALSE(game.isOver());
}

TEST(BKDailyBoards, ObeyTheBoardRules) {
    const BKGrid empty;
    for (int b = 0; b < 50; ++b) {
        if (b >= kDayBoardCount) {
            for (int v : kDayType[b]) {
                EXPECT_EQ(v, 0) << b;
            }
            continue;
        }
        int numbered = 0, total = 0;
        for (int v : kDayType[b]) {
            EXPECT_TRUE(v >= 0 && v <= 3) << b;
            if (v >= 2) ++numbered, total += v;
        }
        EXPECT_TRUE(numbered >= 6 && numbered <= 28) << b;
        EXPECT_TRUE(total >= 18 && total <= 68 && !(total >= 19 && total <= 23)) << b;
        const auto game = BKDailyGame::start(b, singles);
        EXPECT_EQ(game.total(), total);
        const BKGrid& board = game.board();
        for (int c = 0; c < 9; ++c) {
            for (int r = 0; r < 9; ++r) {
                EXPECT_TRUE(board.lineTest(c, r).empty()) << "full line on board " << b << board;
            }
        }
        for (int t = 0; t < 43; ++t) {
            if (t != 19 && t != 20 && t != 39) {
                EXPECT_TRUE(board.fits(t)) << b << " type " << t;
            }
        }
        for (int other = 0; other < b; ++other)
            EXPECT_FALSE(
                std::equal(std::begin(kDayType[b]), std::end(kDayType[b]), kDayType[other]))
                << b << " repeats " << other;
    }
    // Boards 0 and 3 as given, top row first, against the column-by-row table.
    const char* board0[9] = {"030000030", "030000030", "000000000", "000020000", "000222000",
                             "000020000", "000000000", "030000030", "030000030"};
    const char* board3[9] = {"330000033", "000000000", "000101000", "220101022", "000111000",
                             "220101022", "000101000", "000000000", "330000033"};
    for (int top = 0; top < 9; ++top)
        for (int c = 0; c < 9; ++c) {
            EXPECT_EQ(kDayType[0][c * 9 + (8 - top)], board0[top][c] - '0') << top << c;
            EXPECT_EQ(kDayType[3][c * 9 + (8 - top)], board3[top][c] - '0') << top << c;
        }
    EXPECT_EQ(BKDailyGame::start(0, singles).total(), 34);
    EXPECT_EQ(BKDailyGame::start(3, singles).total(), 40);
    EXPECT_EQ(BKDailyGame::start(3, singles).board().occupiedCount(), 27);
    EXPECT_EQ(BKDailyGame::start(99, singles).level(), 0) << "a damaged level reads as board 0";
}

TEST(BKDailyGame, ProgressGain) {
    struct Case {
        int lines, hits, total, gain;
    };
    for (const auto& c : std::vector<Case>{{0, 0, 34, 0},
                                           {0, 2, 34, 0},
                                           {1, 0, 34, 1},
                                           {1, 2, 34, 6},
                                           {2, 1, 18, 7},
                                           {1, 3, 30, 11},
                                           {1, 1, 68, 3}})
        EXPECT_EQ(dailyProgressGain(c.lines, c.hits, c.total), c.gain)
            << c.lines << " " << c.hits << " " << c.total;
}

TEST(BKDailyGame, ClearThroughNumberedBlocksOnBoardZero) {
    // Board 0: 3s at columns 1 and 7 in rows 0 and 1. Filling row 0 hits both 3s.
    auto game = BKDailyGame::start(0, singles);
    int slot = 0;
    for (int c : {0, 2, 3, 4, 5, 6, 8}) {
        if (game.slotType(slot) == kEmptySlot) slot = (slot + 1) % 3;
        ASSERT_TRUE(game.drop(slot, c - 2, 3, singles)) << c;
        slot = (slot + 1) % 3;
    }
    EXPECT_EQ(game.progress(), 6) << "1 + (90 / 34) * 2 + 1";
    EXPECT_EQ(game.board().number(1, 0), 2);
    EXPECT_FALSE(game.board().isOccupied(0, 0));
    EXPECT_FALSE(game.completes());
}

// Single cells dropped row by row from the bottom, each row's empty cells from the left: every
// filled row clears, the numbered blocks lose their numbers, and the progress passes one hundred
// per cent, which completes the day.
TEST(BKDailyGame, ProgressReachesOneHundredPerCent) {
    auto game = BKDailyGame::start(0, singles);
    int drops = 0, lastProgress = 0;
    while (!game.completes() && drops < 2000) {
        bool dropped = false;
        for (int row = 0; row < 9 && !dropped; ++row)
            for (int column = 0; column < 9 && !dropped; ++column) {
                if (game.board().isOccupied(column, row)) continue;
                int slot = 0;
                while (game.slotType(slot) == kEmptySlot) ++slot;
                // Type 18's one cell sits in mask column 2, mask row 3.
                ASSERT_TRUE(game.drop(slot, column - 2, row + 3, singles));
                dropped = true;
            }
        ASSERT_TRUE(dropped) << game.board();
        EXPECT_GE(game.progress(), lastProgress);
        lastProgress = game.progress();
        ++drops;
    }
    EXPECT_TRUE(game.completes()) << "after " << drops << " drops: " << game.progress();
    EXPECT_LT(game.progress(), 100 + 1 + 90 / 34 * 6 + 1) << "one drop past the mark at most";
}

// Counts the draws it hands out, so a test sees whether the check drew at all.
struct CountingRandom {
    std::shared_ptr<uint32_t> next, calls;
    explicit CountingRandom(uint32_t start)
        : next(std::make_shared<uint32_t>(start)), calls(std::make_shared<uint32_t>(0)) {}
    Random source() const {
        return [n = next, c = calls]() {
            ++*c;
            return (*n)++;
        };
    }
};

TEST(BKDateCheck, NewDayDrawsABoardSameDayKeepsIt) {
    BKDayState state;  // first run: 0/0/0, the change mark as stored by default
    EXPECT_TRUE(state.isChangeDate);
    CountingRandom first(7);
    dateCheck(state, {2026, 3, 5}, first.source());
    EXPECT_EQ(state, (BKDayState{{2026, 3, 5}, 7, false, false}));
    EXPECT_EQ(*first.calls, 1u);

    // The same day again: no draw, board and completion mark kept.
    state.isDailyComplete = true;
    CountingRandom again(20);
    dateCheck(state, {2026, 3, 5}, again.source());
    EXPECT_EQ(*again.calls, 0u);
    EXPECT_EQ(state.currLevel, 7);
    EXPECT_TRUE(state.isDailyComplete);
    EXPECT_FALSE(state.isChangeDate);

    // The next day draws 7 again once, then takes the second draw and clears the mark.
    CountingRandom next(35 + 7);
    dateCheck(state, {2026, 3, 6}, next.source());
    EXPECT_EQ(*next.calls, 2u);
    EXPECT_EQ(state.currLevel, 8);
    EXPECT_FALSE(state.isDailyComplete);
    EXPECT_FALSE(state.isChangeDate);
    // A second repeat stands.
    auto same = [] { return uint32_t{8}; };
    dateCheck(state, {2027, 3, 6}, same);
    EXPECT_EQ(state.currLevel, 8);
}

// Each field counts alone: the same day of another month, or of another year, is another date.
TEST(BKDateCheck, AnyFieldOfTheDateChangesTheDay) {
    for (BKDate today : {BKDate{2026, 4, 5}, BKDate{2027, 3, 5}, BKDate{2026, 3, 4}}) {
        BKDayState state{{2026, 3, 5}, 3, false, true};
        CountingRandom draw(10);
        dateCheck(state, today, draw.source());
        EXPECT_EQ(state.date, today);
        EXPECT_EQ(state.currLevel, 10);
        EXPECT_FALSE(state.isDailyComplete);
        EXPECT_EQ(*draw.calls, 1u);
    }
}

// A damaged stored board number is read as board 0, on the same day too.
TEST(BKDateCheck, DamagedBoardNumberIsBroughtIntoRange) {
    for (int level : {-1, 35, 1000}) {
        BKDayState state{{2026, 3, 5}, level, false, true};
        dateCheck(state, {2026, 3, 5}, counter(0));
        EXPECT_EQ(state.currLevel, 0) << level;
        EXPECT_TRUE(state.isDailyComplete);
    }
}

TEST(BKDateCheck, Label) {
    EXPECT_EQ(dateLabel(3, 5, 2), "3月05日");
    EXPECT_EQ(dateLabel(3, 5, 1), "Mar 05");
    EXPECT_EQ(dateLabel(12, 31, 0), "Dec 31");
    EXPECT_EQ(dateLabel(13, 1, 0), "01");
}

}  // namespace
}  // namespace block
