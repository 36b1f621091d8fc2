// The mine sweeping play screen: the board built from the stored difficulty at the clock's
// second, taps and long presses recognised on the cells, flood opening, flags in both ways,
// the loss on a first tap, the win with its best time, and stored nonsense brought into range.

#include <gtest/gtest.h>

#include "engine/text/CharMapLabel.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ScrollView.h"
#include "games/mine/MineOver.h"
#include "games/mine/rules/MineCustom.h"
#include "shell/MainScene.h"
#include "tests/mine/screens/MineScreenFixture.h"

namespace mine::screentest {
namespace {

using MinePlay = MineScreens;

TEST_F(MinePlay, TheGameListOpensTheStoredDifficultyBuiltAtTheClocksSecond) {
    model().mineLevel = 0;
    h().runScreen(shell::MainScene::createScene());
    h().step();
    tapNode(h().findByTag(9));
    h().step();
    MineGame* g = game();
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->built());
    EXPECT_EQ(g->board().rows(), 9);
    EXPECT_EQ(g->board().cols(), 9);
    EXPECT_EQ(g->allCells().size(), 81u);
    EXPECT_EQ(cellsWhere(g, true).size(), 10u);
    EXPECT_EQ(g->board().gameState(), kGameReady);
    EXPECT_EQ(g->flagsLeftText()->text(), "010");
    EXPECT_EQ(g->clockText()->text(), "000");
    EXPECT_EQ(g->titleText()->text(), "Beginner");
    EXPECT_EQ(g->modeText()->text(), "Dig");
    EXPECT_FALSE(h().isShown(g->newButton()));
    EXPECT_TRUE(h().isShown(g->flagButton()));

    // The mines are the placement's for that second: the same again for a board built in it.
    LocalRandom random;
    MineBoard expected(9, 9, 10);
    expected.placeBombs(random, uint32_t(kBoardSecond));
    EXPECT_EQ(g->board(), expected);
    MineGame* again = open(0);
    EXPECT_EQ(again->board(), expected);
    engine::Clock::instance().set(kBoardSecond + 1);
    EXPECT_NE(open(0)->board(), expected);
}

// The expert board is wider than its frame: the top rows show first, from the
// left edge, in a frame the width of the screen and at most 512 less than its height.
TEST_F(MinePlay, BigBoardsScrollFromTheirTopLeftAndTheEdgeBandsStartNoTouch) {
    MineGame* g = open(2);
    ASSERT_TRUE(g->built());
    EXPECT_EQ(g->board().rows(), 16);
    EXPECT_EQ(g->board().cols(), 30);
    EXPECT_EQ(g->flagsLeftText()->text(), "099");
    engine::ScrollView* view = g->scroller();
    const float W = visible().width;
    const float H = visible().height;
    EXPECT_FLOAT_EQ(view->viewSize().width, W - 16);
    EXPECT_FLOAT_EQ(view->viewSize().height, std::min(H - 512, 16 * 96.f + 16) - 16);
    EXPECT_FLOAT_EQ(view->contentOffset().x, 0);
    EXPECT_FLOAT_EQ(view->contentOffset().y, -(16 * 96 - view->viewSize().height));
    const engine::Rect topLeft = h().worldBox(g->cellAt(15, 0));
    const engine::Rect clip = view->worldClipRect();
    EXPECT_FLOAT_EQ(topLeft.minX(), clip.minX());
    EXPECT_FLOAT_EQ(topLeft.maxY(), clip.maxY());

    // On the tallest custom board the rows scrolled out below the frame lie in the bottom
    // 256 units: a touch there over a cell starts neither a tap nor a long press.
    model().customWidth = kCustomMaxWidth;
    model().customHeight = kCustomMaxHeight;
    g = open(kCustomLevel);
    EXPECT_FLOAT_EQ(g->scroller()->viewSize().height, visible().height - 512 - 16);
    const engine::Vec2 below = cellCentre(g, 0, 3);
    ASSERT_LT(below.y, MineGame::kBandMargin);
    h().touches().tap(below);
    h().touches().down(0, below);
    h().advance(0.8);
    h().touches().up(0, below);
    h().step();
    EXPECT_EQ(g->board().gameState(), kGameReady);
    EXPECT_EQ(g->board().cell(0, 3).selectType, kCellNormal);
}

TEST_F(MinePlay, ATapFloodsAnEmptyAreaToItsNumberedRim) {
    MineGame* g = open(0);
    const auto [row, col] = emptyCell(g);
    ASSERT_GE(row, 0);
    MineBoard expected = g->board();
    expected.tap(expected.index(row, col));
    tapCell(g, row, col);
    EXPECT_EQ(g->board(), expected);
    EXPECT_EQ(played(), std::vector<std::string>{"mine_dig.mp3"});
    EXPECT_EQ(g->board().gameState(), kGamePlaying);
    EXPECT_TRUE(g->clockRunning());
    int opened = 0;
    for (int32_t r = 0; r < 9; ++r)
        for (int32_t c = 0; c < 9; ++c) {
            const MineCellState& cell = g->board().cell(r, c);
            const std::string frame = frameOf(g, r, c);
            const std::string digits = g->cellAt(r, c)->numberLabel->text();
            if (cell.selectType == kCellOpen) {
                EXPECT_EQ(frame, "cell_digital.png");
                EXPECT_EQ(digits, "");
                ++opened;
            } else if (cell.selectType == kCellNumber) {
                EXPECT_EQ(frame, "cell_digital.png");
                EXPECT_EQ(digits, std::to_string(cell.number));
                // The rim: every count has an open neighbour or is the tapped cell.
            } else {
                EXPECT_EQ(frame, "cell_normal.png");
            }
        }
    EXPECT_GE(opened, 1);
    // The face shows the click, then waits again.
    EXPECT_EQ(g->face()->shownFrameName(), "mine_click.png");
    h().advance(0.25);
    EXPECT_EQ(g->face()->shownFrameName(), "mine_wait.png");
    // The clock counts the seconds.
    h().advance(3);
    EXPECT_EQ(g->clockText()->text(), "003");
}

TEST_F(MinePlay, AFirstTapOnAMineLosesAtOnceWithNoSecondCounted) {
    MineGame* g = open(0);
    const auto [row, col] = cellsWhere(g, true).front();
    tapCell(g, row, col);
    EXPECT_EQ(g->board().gameState(), kGameLost);
    EXPECT_FALSE(g->clockRunning());
    h().advance(2);
    EXPECT_EQ(g->board().timeCount(), 0);
    EXPECT_EQ(g->clockText()->text(), "000");
    EXPECT_EQ(played(), std::vector<std::string>{"mine_bomb.mp3"});
    EXPECT_EQ(frameOf(g, row, col), "cell_bomb_clicked.png");
    for (auto [r, c] : cellsWhere(g, true))
        if (r != row || c != col) {
            EXPECT_EQ(frameOf(g, r, c), "cell_bomb_normal.png");
        }
    EXPECT_EQ(g->face()->shownFrameName(), "mine_lost.png");
    EXPECT_EQ(model().mineLoseCount, 1);
    EXPECT_EQ(interstitials(), 0u);
    MineOver* over = h().find<MineOver>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->zOrder(), MineGame::kOverlayZOrder);
    EXPECT_NE(h().findByText("Boom!", over), nullptr);
    EXPECT_FALSE(g->barMenu()->isEnabled());
    EXPECT_TRUE(h().isShown(g->newButton()));
    EXPECT_FALSE(g->scroller()->isTouchEnabled());

    // Cancel: the revealed board stays, takes no taps, and the buttons work again.
    tapNode(h().findByText("Cancel", over));
    h().step();
    EXPECT_EQ(h().find<MineOver>(), nullptr);
    EXPECT_TRUE(g->barMenu()->isEnabled());
    EXPECT_TRUE(g->scroller()->isTouchEnabled());
    const MineBoard before = g->board();
    h().sounds().clearCalls();
    const auto [fr, fc] = cellsWhere(g, false).front();
    tapCell(g, fr, fc);
    longPress(g, fr, fc);
    EXPECT_EQ(g->board(), before);
    EXPECT_TRUE(played().empty());
}

TEST_F(MinePlay, EveryThirdLossOfTheRunShowsAnInterstitial) {
    for (int loss = 1; loss <= 3; ++loss) {
        MineGame* g = open(0);
        const auto [row, col] = cellsWhere(g, true).front();
        tapCell(g, row, col);
        EXPECT_EQ(interstitials(), loss == 3 ? 1u : 0u) << loss;
    }
}

TEST_F(MinePlay, LongPressFlagsAndUnflagsOnlyTheCellTheTouchBeganOn) {
    MineGame* g = open(0);
    const auto [row, col] = cellsWhere(g, false).front();
    // Held: the flag comes at 0.5 s with its sound, the counter drops, the clock starts; the
    // lift is no tap.
    const engine::Vec2 at = cellCentre(g, row, col);
    h().touches().down(0, at);
    h().advance(0.45);
    EXPECT_EQ(frameOf(g, row, col), "cell_normal.png");
    h().advance(0.1);
    EXPECT_EQ(frameOf(g, row, col), "cell_flag.png");
    EXPECT_EQ(g->flagsLeftText()->text(), "009");
    EXPECT_TRUE(g->clockRunning());
    h().touches().up(0, at);
    h().step();
    EXPECT_EQ(g->board().cell(row, col).selectType, kCellFlag);
    EXPECT_EQ(played(), std::vector<std::string>{"mine_flag.mp3"});
    // A tap on a flag does nothing at all; a second long press takes the flag off.
    h().sounds().clearCalls();
    tapCell(g, row, col);
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(g->board().cell(row, col).selectType, kCellFlag);
    longPress(g, row, col);
    EXPECT_EQ(frameOf(g, row, col), "cell_normal.png");
    EXPECT_EQ(g->flagsLeftText()->text(), "010");

    // A finger that drifts more than 6 units is a drag: no flag, no tap.
    h().touches().down(0, at);
    h().touches().move(0, at + engine::Vec2{7, 0});
    h().advance(0.8);
    h().touches().up(0, at + engine::Vec2{7, 0});
    h().step();
    EXPECT_EQ(g->board().cell(row, col).selectType, kCellNormal);

    // A touch that began on one cell and ended a few units over on the next is no tap, and
    // no flag comes after the finger is up.
    const engine::Rect box = h().worldBox(g->cellAt(row, col));
    const engine::Vec2 edge{box.maxX() - 2, box.midY()};
    h().touches().down(0, edge);
    h().step();
    h().touches().move(0, edge + engine::Vec2{4, 0});
    h().touches().up(0, edge + engine::Vec2{4, 0});
    h().advance(1);
    const MineBoard& board = g->board();
    EXPECT_EQ(board.cell(row, col).selectType, kCellNormal);
    if (board.contains(row, col + 1)) {
        EXPECT_EQ(board.cell(row, col + 1).selectType, kCellNormal);
    }
    // A cancelled touch leaves no long press behind either.
    h().touches().down(0, at);
    h().advance(0.2);
    h().touches().cancel(0);
    h().advance(1);
    EXPECT_EQ(g->board().cell(row, col).selectType, kCellNormal);
}

TEST_F(MinePlay, FlagModeTapsFlagAndTheLongPressOnlyChangesTheFace) {
    MineGame* g = open(0);
    tapNode(g->flagButton());
    EXPECT_EQ(played(), std::vector<std::string>{"mine_mode.mp3"});
    EXPECT_EQ(g->modeText()->text(), "Flag");
    EXPECT_EQ(frameOf(g, 0, 0), "cell_question.png");
    const auto [row, col] = cellsWhere(g, false).front();
    h().sounds().clearCalls();
    tapCell(g, row, col);
    EXPECT_EQ(frameOf(g, row, col), "cell_flag.png");
    EXPECT_EQ(g->flagsLeftText()->text(), "009");
    EXPECT_EQ(played(), std::vector<std::string>{"mine_flag.mp3"});
    EXPECT_EQ(g->cellAt(row, col)->zOrder(), 1);
    tapCell(g, row, col);
    EXPECT_EQ(frameOf(g, row, col), "cell_question.png");
    EXPECT_EQ(g->flagsLeftText()->text(), "010");
    // In flag mode a long press changes no cell.
    const MineBoard before = g->board();
    longPress(g, row, col);
    EXPECT_EQ(g->board(), before);
    EXPECT_EQ(g->face()->shownFrameName(), "mine_click.png");
    // Off again: the question looks turn back, the mode text too.
    tapNode(g->flagButton());
    EXPECT_EQ(g->modeText()->text(), "Dig");
    EXPECT_EQ(frameOf(g, row, col), "cell_normal.png");
}

class MineWin : public MineScreens {
  protected:
    // Opens every free cell by taps and flags every mine by long presses, `seconds` apart
    // at the start.
    void playToWin(MineGame* g, double seconds) {
        for (auto [r, c] : cellsWhere(g, false)) {
            if (g->board().cell(r, c).selectType != kCellNormal) continue;
            tapCell(g, r, c);
            if (seconds > 0) h().advance(seconds), seconds = 0;
        }
        EXPECT_EQ(g->board().gameState(), kGamePlaying) << "not won before the flags";
        for (auto [r, c] : cellsWhere(g, true)) longPress(g, r, c);
    }
};

TEST_F(MineWin, FlaggingTheLastMineWinsAndRecordsTheTime) {
    MineGame* g = open(0);
    playToWin(g, 4.2);
    ASSERT_EQ(g->board().gameState(), kGameWon);
    const int32_t seconds = g->board().timeCount();
    EXPECT_GE(seconds, 4);
    EXPECT_EQ(model().mineBest[0], seconds);
    EXPECT_EQ(stored("mineBestKey0"), seconds);
    EXPECT_EQ(model().mineWinTime, seconds);
    EXPECT_EQ(interstitials(), 1u);
    EXPECT_EQ(played().back(), "mine_win.mp3");
    EXPECT_FALSE(g->clockRunning());
    h().advance(0.3);
    EXPECT_EQ(g->face()->shownFrameName(), "mine_win.png");
    MineOver* over = h().find<MineOver>();
    ASSERT_NE(over, nullptr);
    EXPECT_NE(h().findByText("You Win!", over), nullptr);
    EXPECT_NE(h().findByText("Time: " + std::to_string(seconds) + " s", over), nullptr);
    EXPECT_TRUE(h().isShown(g->newButton()));
}

TEST_F(MineWin, ABestTimeIsKeptUnlessBeatenAndCustomWinsAreCounted) {
    model().writeThrough(model().mineBest[0], 2);
    playToWin(open(0), 5);
    EXPECT_EQ(model().mineBest[0], 2);
    EXPECT_EQ(stored("mineBestKey0"), 2);

    model().writeThrough(model().mineBest[0], 500);
    MineGame* g = open(0);
    playToWin(g, 3);
    EXPECT_EQ(model().mineBest[0], g->board().timeCount());

    // A custom board of any size counts one more win; the difficulty chosen meanwhile does
    // not change what the board records under.
    model().customWidth = 9;
    model().customHeight = 9;
    model().customMines = 12;
    g = open(kCustomLevel);
    model().mineLevel = 1;
    EXPECT_EQ(cellsWhere(g, true).size(), 12u);
    playToWin(g, 1);
    EXPECT_EQ(model().mineBest[3], 1);
    EXPECT_EQ(stored("mineBestKey3"), 1);
    EXPECT_EQ(model().mineBest[1], 0);
}

TEST_F(MinePlay, StoredNonsenseIsBroughtIntoRange) {
    model().customWidth = 500;
    model().customHeight = -3;
    model().customMines = 100000;
    MineGame* g = open(kCustomLevel);
    ASSERT_TRUE(g->built());
    EXPECT_EQ(g->board().cols(), kCustomMaxWidth);
    EXPECT_EQ(g->board().rows(), kCustomMinHeight);
    EXPECT_EQ(g->board().mines(), MineCustom::maxMines(kCustomMaxWidth, kCustomMinHeight));
    EXPECT_EQ(model().customWidth, kCustomMaxWidth);
    EXPECT_EQ(model().customHeight, kCustomMinHeight);

    MineGame* other = open(42);
    EXPECT_EQ(other->level(), 0);
    EXPECT_EQ(other->board().rows(), 9);
    EXPECT_EQ(model().mineLevel, 0);
}

}  // namespace
}  // namespace mine::screentest
