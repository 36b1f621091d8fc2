/*
 * Plays the two games of a block puzzle on a 9 by 9 board, one that can be stored and resumed and
 * one that starts from a daily board, and checks the date change that picks that board. Random
 * numbers come from fixed sources passed into the calls, so drawn pieces and boards are known
 * beforehand. A drop takes the piece of one of three slots, and the trough is drawn anew once all
 * three are used. The place given to a drop is an anchor: the single cell lands at column C + 2,
 * row R - 3.
 */
#include "games/block/rules/BKGame.h"

#include <gtest/gtest.h>

#include "data/BlockDaily.h"
#include "data/BlockTables.h"

namespace block {
namespace {

// Always draws band A index 12: the single cell, type 18.
uint32_t singles() {
    // The same 12 answers both numbers a piece draw takes: the first falls in band A, the second
    // picks index 12 there.
    return 12;
}

Random counter(uint32_t start) {
    auto n = std::make_shared<uint32_t>(start);
    return [n]() { return (*n)++; };
}

TEST(BKNormalGame, NewGameDrawsThreeAndRefillsWhenUsedUp) {
    auto game = BKNormalGame::newGame(singles);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(game.slotType(slot), 18);
    // The first drop lands on (8, 5) and empties slot 0, so the second is refused although (7, 5)
    // is free.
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
    // Slots 0 and 2 still hold pieces, so resume must leave slot 1 empty instead of refilling it.
    EXPECT_EQ(BKNormalGame::resume(stored, singles), game);
}

TEST(BKNormalGame, DamagedStoredGameIsReadSafely) {
    BKStoredGame stored;
    stored.bkBoard[0] = 7;
    stored.bkBoard[1] = 1;
    // Types run from 0 to 42, so 43 and -5 become empty slots. The 10 remains, and one piece is
    // enough to hold off a new trough.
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
    // Holes at columns 0, 2, 4, 6 and 8 do not touch, so neither bar of four fits, but a single
    // cell does. The other rows stay full: resume clears no lines, or the bars would find room.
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
    const BKBoard empty;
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
        // The total divides 90 in the progress gain: a total of 18 gives 5 per hit, 68 gives 1.
        EXPECT_TRUE(total >= 18 && total <= 68 && !(total >= 19 && total <= 23)) << b;
        const auto game = BKDailyGame::start(b, singles);
        EXPECT_EQ(game.total(), total);
        const BKBoard& board = game.board();
        for (int c = 0; c < 9; ++c) {
            for (int r = 0; r < 9; ++r) {
                // A drop tests only the lines through its own cells, so a line full from the start
                // would not clear by a drop elsewhere.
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
    // Board 0 as given: column 1 holds 3s in rows 0, 1, 7 and 8.
    EXPECT_EQ(kDayType[0][1 * 9 + 0], 3);
    // This table is indexed column * 9 + row, the other way round from the stored game's row * 9 +
    // column.
    EXPECT_EQ(kDayType[0][1 * 9 + 8], 3);
    EXPECT_EQ(kDayType[0][4 * 9 + 5], 2);
    EXPECT_EQ(BKDailyGame::start(0, singles).total(), 34);
    EXPECT_EQ(BKDailyGame::start(3, singles).total(), 40);
    EXPECT_EQ(BKDailyGame::start(3, singles).board().occupiedCount(), 27);
    EXPECT_EQ(BKDailyGame::start(99, singles).level(), 0) << "a damaged level reads as board 0";
}

TEST(BKDailyGame, ProgressGain) {
    struct Case {
        int lines, hits, total, gain;
    };
    // No line gives 0, and lines without a hit give 1. Otherwise the gain is 1 + (90 / total) *
    // hits + 1 in whole numbers, with two lines counting like one: 1 + (90 / 18) * 1 + 1 = 7.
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
    // Columns 1 and 7 already hold 3s, so the seventh drop completes row 0. Each third drop
    // refills the trough, which lets the slots be used in turn.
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

TEST(BKDateCheck, NewDayDrawsABoardSameDayKeepsIt) {
    BKDayState state;  // first run: 0/0/0
    EXPECT_TRUE(dateCheck(state, {2026, 3, 5}, counter(7)));
    EXPECT_EQ(state, (BKDayState{{2026, 3, 5}, 7, false}));
    state.isDailyComplete = true;
    EXPECT_FALSE(dateCheck(state, {2026, 3, 5}, counter(20)));
    EXPECT_EQ(state.currLevel, 7);
    EXPECT_TRUE(state.isDailyComplete);
    // The next day draws 7 again once, then takes the second draw.
    EXPECT_TRUE(dateCheck(state, {2026, 3, 6}, counter(35 + 7)));
    // 42 mod 35 is 7, the board of the day before, so one more draw is taken: 43 mod 35 is 8.
    EXPECT_EQ(state.currLevel, 8);
    EXPECT_FALSE(state.isDailyComplete);
    // A second repeat stands.
    auto same = [] { return uint32_t{8}; };
    // This source would repeat for ever, so the redraw has to stop after one try.
    EXPECT_TRUE(dateCheck(state, {2027, 3, 6}, same));
    EXPECT_EQ(state.currLevel, 8);
}

TEST(BKDateCheck, Label) {
    EXPECT_EQ(dateLabel(3, 5, 2), "3月05日");
    EXPECT_EQ(dateLabel(3, 5, 1), "Mar 05");
    EXPECT_EQ(dateLabel(12, 31, 0), "Dec 31");
    EXPECT_EQ(dateLabel(13, 1, 0), "01");
}

}  // namespace
}  // namespace block
