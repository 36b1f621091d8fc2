/*
 * Plays a tile game through TilePlay: picks, the tray that gathers three of a kind, the score, and
 * the hint, undo and shuffle items. Boards come from lists of kinds, and a tile's id is its place
 * in that list, so the picks below are plain indices. A pick or a hint returns a move whose
 * flights pair a tile id with a tray slot, and the tests hold that move against the tray, board
 * and counts left behind. Undo takes two steps, useUndo to start the flight back and finishUndo to
 * end it, and the time in between is tested too.
 */
#include <gtest/gtest.h>

#include <random>

#include "games/tile/rules/TilePlay.h"
#include "tests/tile/TileFixtures.h"

namespace tile {
namespace {

using test::boardOf;
using test::flatBoard;
using test::gridOf;

// Reduces the tray to its kinds from slot 0 on, so an expectation can leave the ids out and still
// pin the slot order.
std::vector<int> trayKinds(const TilePlay& play) {
    std::vector<int> kinds;
    for (const TrayTile& t : play.tray().slots()) kinds.push_back(t.kind);
    return kinds;
}

TEST(TileTray, APickJoinsItsKindAndThreeClearInSlotOrder) {
    // Tray [A, B, B], pick B: B lands in slot 3 and the three B clear, leaving [A].
    TilePlay play(flatBoard({1, 2, 2, 2, 1, 1}));
    play.pick(0);
    play.pick(1);
    play.pick(2);
    EXPECT_EQ(trayKinds(play), (std::vector<int>{1, 2, 2}));
    const TileMove move = play.pick(3);
    ASSERT_TRUE(move.accepted);
    EXPECT_EQ(move.fromBoard, (std::vector<TileFlight>{{3, 3}}));
    EXPECT_EQ(move.cleared, (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(move.clear);
    EXPECT_EQ(move.clear->points, 15);
    EXPECT_TRUE(move.playClearSound);
    EXPECT_EQ(trayKinds(play), (std::vector<int>{1}));
    // Cleared tiles drop out of the history, so of the four picks only id 0 remains, the one tile
    // still in the tray.
    EXPECT_EQ(play.pickHistory(), (std::vector<int>{0}));
}

TEST(TileTray, TilesRightOfTheKindMakeRoomAndCloseUpAfterTheClear) {
    // Tray [A, A, C], pick A: it goes to slot 2, C moves to slot 3, the A clear, C is left.
    TilePlay play(flatBoard({1, 1, 3, 1, 3, 3}));
    play.pick(0);
    play.pick(1);
    play.pick(2);
    const TileMove move = play.pick(3);
    EXPECT_EQ(move.fromBoard, (std::vector<TileFlight>{{3, 2}}));
    // inTray lists just the tiles that had to shift: id 2 goes from slot 2 to slot 3, while ids 0
    // and 1 keep their slots and are left out.
    EXPECT_EQ(move.inTray, (std::vector<TileFlight>{{2, 3}}));
    EXPECT_EQ(move.cleared, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(play.tray().slots(), (std::vector<TrayTile>{{2, 3}}));
}

TEST(TileTray, ANewKindGoesToTheEnd) {
    TileTray tray;
    EXPECT_EQ(tray.insert({0, 5}), 0);
    EXPECT_EQ(tray.insert({1, 7}), 1);
    // Kind 5 already stands in slot 0, so id 2 goes in right behind it at slot 1 and pushes id 1
    // on to slot 2. The return value is the slot taken, not the new size.
    EXPECT_EQ(tray.insert({2, 5}), 1);
    EXPECT_EQ(tray.insert({3, 9}), 3);
    EXPECT_EQ(tray.slots(), (std::vector<TrayTile>{{0, 5}, {2, 5}, {1, 7}, {3, 9}}));
    EXPECT_FALSE(tray.findTriple());
}

TEST(TilePlay, AFullTrayWithoutATripleLosesAndAnEighthSlotPlaysOn) {
    // Ids 0 to 6 are seven different kinds, so the first seven picks cannot form a triple, though
    // each kind appears three times in the whole list.
    const auto board = flatBoard({1, 2, 3, 4, 5, 6, 7, 7, 7, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6});
    TilePlay seven(board);
    TilePlay eight(board);
    eight.grantEighthSlot();
    for (int id = 0; id < 6; ++id) {
        EXPECT_EQ(seven.pick(id).outcome, TileOutcome::Playing);
        eight.pick(id);
    }
    EXPECT_EQ(seven.pick(6).outcome, TileOutcome::Lost) << seven;
    EXPECT_TRUE(seven.isOver());
    EXPECT_FALSE(seven.pick(7).accepted) << "no pick after a loss";
    // The same seven tiles leave one slot open here, so the tray is not full and play continues.
    EXPECT_EQ(eight.pick(6).outcome, TileOutcome::Playing);
    EXPECT_EQ(eight.tray().size(), 7);
}

TEST(TilePlay, TheSeventhTileCompletingAKindClearsAndPlayGoesOn) {
    // Ids 0 to 5 bring kinds 1 to 5 and a second 1, and id 6 is the third 1. It takes the seventh
    // slot, but the clear is settled before a full tray can lose, which leaves 7 - 3 = 4 tiles.
    TilePlay play(flatBoard({1, 2, 3, 4, 5, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}));
    for (int id = 0; id < 6; ++id) play.pick(id);
    EXPECT_EQ(play.tray().size(), 6);
    const TileMove move = play.pick(6);
    EXPECT_EQ(move.cleared.size(), 3u);
    EXPECT_EQ(move.outcome, TileOutcome::Playing);
    EXPECT_EQ(play.tray().size(), 4);
}

TEST(TilePlay, CoveredOrGoneTilesAreRefusedAndTheLastTileWins) {
    // The tile of layer 2 at column 1 lies on the tiles at columns 0 and 2.
    const TileGrid grid = gridOf({{"#.#.#.", "......"}, {".#....", "......"}});
    // Ids run through layer 1 first, so 0, 1 and 2 are the lower tiles and 3 is the cover.
    TilePlay play(boardOf(grid, {1, 1, 1, 2}));
    EXPECT_FALSE(play.pick(0).accepted) << "covered";
    EXPECT_TRUE(play.pick(3).accepted);
    EXPECT_FALSE(play.pick(3).accepted) << "already in the tray";
    EXPECT_FALSE(play.pick(42).accepted) << "no such tile";
    EXPECT_TRUE(play.pick(0).accepted) << "free once the cover left";

    TilePlay small(flatBoard({4, 4, 4}));
    small.pick(0);
    small.pick(1);
    const TileMove last = small.pick(2);
    // The one triple was the whole board, so its clear leaves nothing to pick, and that is the
    // win.
    EXPECT_EQ(last.outcome, TileOutcome::Won);
    EXPECT_TRUE(small.board().isEmpty());
    EXPECT_FALSE(small.pick(2).accepted);
}

TEST(TilePlay, APlayIsAValueThatTheSamePicksKeepEqual) {
    const TilePlay start(flatBoard({1, 2, 1, 2, 1, 2}));
    TilePlay a = start;
    TilePlay b = start;
    a.pick(0);
    EXPECT_NE(a, b);
    b.pick(0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(start.board().boardTiles().size(), 6u) << "copies do not share state";
}

TEST(TileScore, CombosWithinFiveTicksScoreThirtyMoreEach) {
    TileScore score;
    // A clear scores 15 plus 30 for each earlier clear of the same combo: 15, 45, 75. The second
    // one still belongs to the combo because only four ticks have passed.
    EXPECT_EQ(score.scoreClear(), (TileClear{15, 1, 1}));
    for (int i = 0; i < 4; ++i) score.tick();
    EXPECT_EQ(score.scoreClear(), (TileClear{45, 2, 2}));
    EXPECT_EQ(score.scoreClear().points, 75);
    for (int i = 0; i < 5; ++i) score.tick();  // the fifth tick ends the combo
    EXPECT_EQ(score.combo(), 0);
    EXPECT_EQ(score.scoreClear(), (TileClear{15, 1, 1}));
    for (int i = 0; i < 12; ++i) score.tick();  // well past the window: no effect below 0
    EXPECT_EQ(score.combo(), 0);
    // 15 + 45 + 75 + 15 = 150, so the end of a combo takes no points away. elapsed counts ticks
    // whether or not a combo runs: 4 + 5 + 12 = 21.
    EXPECT_EQ(score.score(), 150);
    EXPECT_EQ(score.elapsed(), 21);

    // No tick falls between these twelve clears, so they form a single combo. The name ends in an
    // underscore because long is a keyword.
    TileScore long_;
    int sound = 0;
    for (int i = 0; i < 12; ++i) sound = long_.scoreClear().soundIndex;
    EXPECT_EQ(sound, 10) << "the tenth and later clears of a combo share the last sound";
}

// Hints: a 3x2 block of tiles with one tile lying on two of them.
class TileHintTest : public ::testing::Test {
  protected:
    // Layer 1 columns 0, 2, 4, 6 in rows 0 and 2; layer 2 at column 1, row 1 covering four.
    TileGrid grid = gridOf({{"#.#.#.#.", "........", "#.#.#.#.", "........"},
                            {"........", ".#......", "........", "........"}});
};

TEST_F(TileHintTest, WithAnEmptyTrayTheLastBoardTileGivesTheKind) {
    // Hand-out order: (0,0) (0,2) (2,0) (2,2) (4,0) (4,2) (6,0) (6,2), then layer 2.
    TilePlay play(boardOf(grid, {1, 2, 2, 1, 3, 3, 2, 3, 1}));
    // The caller owns the count and the call spends from it, so the same variable is read again
    // afterwards.
    int hints = 2;
    const TileHint hint = play.useHint(hints);
    ASSERT_EQ(hint.use, TileItemUse::Used);
    EXPECT_EQ(hints, 1);
    // The last tile (kind 1, layer 2) and the kind-1 tiles from the end backwards, covered ones
    // included.
    EXPECT_EQ(hint.move.fromBoard, (std::vector<TileFlight>{{8, 0}, {3, 1}, {0, 2}}));
    EXPECT_EQ(hint.move.cleared.size(), 3u);
    ASSERT_TRUE(hint.move.clear);
    EXPECT_EQ(hint.move.clear->points, 15);
    // A hint's clear scores like a pick's but leaves playClearSound false, where a pick that
    // completes a kind sets it.
    EXPECT_FALSE(hint.move.playClearSound);
    EXPECT_TRUE(play.tray().isEmpty());
    EXPECT_TRUE(play.board().tile(0).isActive) << "a covered tile the hint took shows free";
}

TEST_F(TileHintTest, APairOrASingleOrAMixedTrayTakesTheFirstKind) {
    // picks builds the tray before the hint, fromBoard and inTray are the flights the hint should
    // report, and trayAfter holds the kinds left once the triple has cleared. A flight of {3, 0}
    // sends tile 3 to slot 0.
    struct Case {
        std::vector<int> picks;
        std::vector<TileFlight> fromBoard;
        std::vector<TileFlight> inTray;
        std::vector<int> trayAfter;
    };
    // Kinds: (0,0)=1 (0,2)=2 (2,0)=2 (2,2)=1 (4,0)=3 (4,2)=3 (6,0)=2 (6,2)=3 top=1.
    const Case cases[] = {
        // Tray [1, 2] (the top tile, then a free 2): two board tiles of 1; 1 and 2 move to
        // slots 2 and 3; after the clear 2 is left.
        {{8, 6}, {{3, 0}, {0, 1}}, {{8, 2}, {6, 3}}, {2}},
        // Tray [1]: it moves to slot 2, two board tiles of 1 fill slots 0 and 1.
        {{8}, {{3, 0}, {0, 1}}, {{8, 2}}, {}},
        // Tray [3, 3]: one more 3 from the end of the board list.
        {{4, 5}, {{7, 0}}, {{4, 1}, {5, 2}}, {}},
    };
    for (const Case& c : cases) {
        TilePlay play(boardOf(grid, {1, 2, 2, 1, 3, 3, 2, 3, 1}));
        // Stops at a refused pick, because the expected flights only make sense for the exact tray
        // the case describes.
        for (int id : c.picks) ASSERT_TRUE(play.pick(id).accepted) << id;
        int hints = 1;
        const TileHint hint = play.useHint(hints);
        ASSERT_EQ(hint.use, TileItemUse::Used);
        EXPECT_EQ(hint.move.fromBoard, c.fromBoard);
        EXPECT_EQ(hint.move.inTray, c.inTray);
        EXPECT_EQ(trayKinds(play), c.trayAfter) << play;
        EXPECT_EQ(hints, 0);
    }
}

TEST(TileHint, ASixKindTrayOverfillsForAMomentWithoutALoss) {
    TilePlay play(flatBoard({1, 2, 3, 4, 5, 6, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}));
    for (int id = 0; id < 6; ++id) play.pick(id);
    int hints = 1;
    const TileHint hint = play.useHint(hints);
    // The hint adds two tiles of kind 1 to the six in the tray, although no extra slot was
    // granted. A loss is judged only once the triple is gone, when 8 - 3 = 5 tiles remain.
    EXPECT_EQ(hint.move.outcome, TileOutcome::Playing);
    EXPECT_EQ(hint.move.fromBoard.size(), 2u);
    EXPECT_EQ(hint.move.inTray.size(), 6u);
    // The two new tiles push each tray tile right by two, so id 5 goes from slot 5 to slot 7.
    EXPECT_EQ(hint.move.inTray.back(), (TileFlight{5, 7})) << "eight tiles stand for a moment";
    EXPECT_EQ(trayKinds(play), (std::vector<int>{2, 3, 4, 5, 6}));
}

TEST(TileItems, EachItemSpendsOnlyFromItsCountAndOffersARewardAtZero) {
    TilePlay play(flatBoard({1, 1, 2, 2, 2, 1}));
    int none = 0;
    EXPECT_EQ(play.useHint(none).use, TileItemUse::OfferReward);
    // The tray is empty here as well, yet the answer is OfferReward: a zero count decides before
    // the tray does. With one undo in hand, the same empty tray gives Ignored further down and
    // costs nothing.
    EXPECT_EQ(play.useUndo(none).use, TileItemUse::OfferReward);
    std::mt19937 rng(1);
    // The lambda holds rng by reference, so rng must outlive it. The cast is there because the
    // generator's result type may be wider than 32 bits, and the fixed seed gives the same draws
    // on each run.
    const TileRandom random = [&rng]() { return static_cast<std::uint32_t>(rng()); };
    EXPECT_EQ(play.useShuffle(none, random).use, TileItemUse::OfferReward);
    EXPECT_EQ(none, 0);

    int undos = 1;
    EXPECT_EQ(play.useUndo(undos).use, TileItemUse::Ignored) << "an empty tray";
    EXPECT_EQ(undos, 1);
    int shuffles = 1;
    EXPECT_EQ(play.useShuffle(shuffles, random).use, TileItemUse::Used);
    EXPECT_EQ(shuffles, 0);
    EXPECT_EQ(play.tray().size(), 0);
}

TEST(TileItems, UndoReturnsTheLastTileStillInTheTrayFaceUpOncePerFlight) {
    // Layer 1 at columns 0, 2, 4, 6, 8 (kinds 1 2 2 1 2); a face-down 1 on layer 2 lies on the
    // first two.
    const TileGrid grid = gridOf({{"#.#.#.#.#.", ".........."}, {".#........", ".........."}});
    // The flag marks a face-down tile, which a plain list of kinds cannot express. Layer 2 follows
    // layer 1 in the list, so the covering tile is id 5.
    const std::vector<DealtTile> dealt = {{1, false}, {2, false}, {2, false},
                                          {1, false}, {2, false}, {1, true}};
    TilePlay play(TileBoard(grid, dealt));
    ASSERT_TRUE(play.pick(5).accepted);
    EXPECT_FALSE(play.board().tile(5).isHidden) << "face up once in the tray";
    EXPECT_TRUE(play.board().tile(0).isActive) << "uncovered by the pick";
    int undos = 3;
    const TileUndo undo = play.useUndo(undos);
    EXPECT_EQ(undo.use, TileItemUse::Used);
    EXPECT_EQ(undo.id, 5);
    EXPECT_EQ(undos, 2);
    EXPECT_TRUE(play.board().isOnBoard(5));
    EXPECT_FALSE(play.board().tile(5).isHidden) << "it comes back face up";
    EXPECT_FALSE(play.board().tile(0).isActive) << "and covers again";
    EXPECT_TRUE(play.tray().isEmpty());
    EXPECT_EQ(play.useUndo(undos).use, TileItemUse::Ignored) << "during the flight back";
    EXPECT_EQ(undos, 2);
    // Ends the flight. Until this call a further undo is ignored and costs nothing, as just
    // checked.
    play.finishUndo();

    // After a pick that completed a kind, undo takes the latest tile still in the tray.
    for (int id : {3, 2, 5, 4, 0}) ASSERT_TRUE(play.pick(id).accepted) << id;
    // Tile 5 had to be picked before tile 0, which it covers. Tile 0 then completes the 1s with
    // tiles 3 and 5, leaving tiles 2 and 4. The latest pick is gone from the tray, so undo falls
    // back to tile 4.
    EXPECT_EQ(trayKinds(play), (std::vector<int>{2, 2})) << play;
    EXPECT_EQ(play.useUndo(undos).id, 4);
}

TEST(TileItems, APickDuringTheUndoFlightCannotClearTheReturningTile) {
    TilePlay play(flatBoard({1, 1, 1, 2, 2, 2}));
    play.pick(0);
    play.pick(1);
    int undos = 1;
    ASSERT_EQ(play.useUndo(undos).id, 1);
    // Tile 1 is flying back; a pick of kind 1 now makes a pair, not a triple with it.
    const TileMove move = play.pick(2);
    // useUndo has already taken tile 1 out of the tray, which now holds tiles 0 and 2. If the
    // returning tile still counted, this pick would clear a tile that is also on the board.
    EXPECT_TRUE(move.cleared.empty());
    EXPECT_TRUE(play.board().isOnBoard(1));
    play.finishUndo();
    // This pick does more than feed the check: it clears the three 1s, and the win below depends
    // on that.
    EXPECT_TRUE(play.pick(1).clear);
    for (int id = 3; id < 6; ++id) play.pick(id);
    EXPECT_EQ(play.outcome(), TileOutcome::Won);
}

TEST(TileItems, NothingWorksOnceTheLevelIsOver) {
    TilePlay play(flatBoard({1, 2, 3, 4, 5, 6, 7, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7}));
    for (int id = 0; id < 7; ++id) play.pick(id);
    ASSERT_EQ(play.outcome(), TileOutcome::Lost);
    // A count above zero, so that Ignored can only come from the lost game and not from an empty
    // count.
    int count = 5;
    std::mt19937 rng(1);
    EXPECT_EQ(play.useHint(count).use, TileItemUse::Ignored);
    EXPECT_EQ(play.useUndo(count).use, TileItemUse::Ignored);
    EXPECT_EQ(play.useShuffle(count, [&rng]() { return static_cast<std::uint32_t>(rng()); }).use,
              TileItemUse::Ignored);
    EXPECT_EQ(count, 5);
}

}  // namespace
}  // namespace tile
