// The unfinished game kept in the model's stored values, and reading it back.

#include <gtest/gtest.h>

#include "games/hex/rules/HexKeptGame.h"
#include "tests/hex/FakeRandom.h"

namespace hex {
namespace {

TEST(HexKeptGame, StoresCellsColumnMajorWithMinusOneForEmpty) {
    EXPECT_EQ(storedIndex({2, 6}), 56);  // the cell of row 2, column 6
    EXPECT_EQ(storedIndex({0, 1}), 9);   // where the model's save_hexBoard(4, 0, 1) writes
    EXPECT_EQ(storedIndex({1, 0}), 1);
    EXPECT_EQ(storedIndex({8, 8}), 80);

    HexGrid grid;
    grid.fill({2, 6}, 5);
    grid.fill({8, 4}, 24);
    const HexStoredBoard board = storeBoard(grid);
    for (int index = 0; index < kHexStoredBoardSize; ++index) {
        const int expected = index == 56 ? 5 : index == 4 * 9 + 8 ? 24 : -1;
        EXPECT_EQ(board[index], expected) << index;
    }
    for (int32_t value : storeBoard(HexGrid())) EXPECT_EQ(value, -1);  // a new game's board
}

TEST(HexKeptGame, AResumedGameIsTheGameThatWasKept) {
    test::SeededRandom random(99);
    HexPlay play = HexPlay::newGame(random);
    for (int n = 0; n < 12; ++n) {
        bool placed = false;
        for (int i = -3; i < 9 && !placed; ++i)
            for (int j = -3; j < 9 && !placed; ++j)
                placed = play.place({n % 3, {i, j}}, random).has_value();
    }
    ASSERT_GT(play.grid().filledCount(), 0);

    const HexStoredBoard board = storeBoard(play.grid());
    const HexStoredTrough trough = storeTrough(play.trough());
    test::ScriptedRandom unused;
    const HexResumed resumed = resumeGame(board, trough, unused);
    EXPECT_EQ(resumed.play, play);
    EXPECT_FALSE(resumed.isMended());
    EXPECT_TRUE(unused.seeds.empty());  // nothing drawn
    EXPECT_EQ(storeBoard(resumed.play.grid()), board);
}

TEST(HexKeptGame, ADamagedKeptGameResumesWithEmptyCellsAndFreshPieces) {
    HexStoredBoard board;
    board.fill(-1);
    board[storedIndex({0, 0})] = 3;      // kept
    board[storedIndex({4, 4})] = 25;     // not a type
    board[storedIndex({8, 8})] = -7;     // not a type
    board[storedIndex({6, 6})] = 99999;  // not a type
    board[storedIndex({0, 5})] = 2;      // a type where there is no board cell
    board[storedIndex({5, 0})] = -1;     // no cell there, but empty: nothing to mend
    const HexStoredTrough trough{-1, 7, 30};

    test::ScriptedRandom random;
    random.queueDrawOf(44);  // 13 for slot 0
    random.queueDrawOf(0);   // 24 for slot 2
    const HexResumed resumed = resumeGame(board, trough, random);

    HexGrid expected;
    expected.fill({0, 0}, 3);
    EXPECT_EQ(resumed.play.grid(), expected);
    EXPECT_EQ(resumed.play.trough(), (HexTrough{13, 7, 24}));
    EXPECT_EQ(resumed.redrawnSlots, (std::vector<int>{0, 2}));
    // In element order.
    EXPECT_EQ(resumed.clearedEntries, (std::vector<int>{storedIndex({4, 4}), storedIndex({0, 5}),
                                                        storedIndex({6, 6}), storedIndex({8, 8})}));
    EXPECT_TRUE(resumed.isMended());

    // Storing the mended game again writes only sound values.
    const HexStoredBoard mended = storeBoard(resumed.play.grid());
    EXPECT_EQ(mended[storedIndex({0, 0})], 3);
    EXPECT_EQ(mended[storedIndex({4, 4})], -1);
    EXPECT_EQ(mended[storedIndex({0, 5})], -1);
    EXPECT_EQ(storeTrough(resumed.play.trough()), (HexStoredTrough{13, 7, 24}));
}

TEST(HexKeptGame, AStoreNeverWrittenResumesAsAnEmptyBoardWithThreeDrawnPieces) {
    HexStoredBoard board;
    board.fill(-1);
    test::SeededRandom random(5);
    const HexResumed resumed = resumeGame(board, HexStoredTrough{-1, -1, -1}, random);
    EXPECT_EQ(resumed.play.grid(), HexGrid());
    EXPECT_EQ(resumed.redrawnSlots, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(resumed.play.isOver());
}

}  // namespace
}  // namespace hex
