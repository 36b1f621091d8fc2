// The ball lines play screens: moves that clear lines or land the next balls, walks cancelled
// by a touch, the turn finished when the player pauses or the app goes to the background, the
// trade and hammer items with their coins, the reward, the kept boards, and the level mode's
// targets, win and progress.

#include "tests/lines/screens/LinesScreenFixture.h"

#include "engine/text/BitmapFontLabel.h"
#include "games/lines/VelmoHelp.h"
#include "games/lines/VelmoMenu.h"
#include "games/lines/VelmoPop.h"
#include "games/lines/VelmoScene.h"

namespace lines::screentest {
namespace {

// Four 1s on the bottom row and a 1 in the top-right corner that can walk in to make five.
// A 2 stays on the board.
const VelmoGrid kFourAndOne = gridOf({"2.......1", "", "", "", "", "", "", "", "1111"});

TEST_F(LinesScreens, AMoveThatMakesALineClearsItScoresAndLandsNothing) {
    VelmoGame* game = resumeClassic(kFourAndOne);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->state(), VelmoGame::kWaiting);
    EXPECT_EQ(text("score"), "0000");
    tapCell(game, 8, 8);
    tapCell(game, 4, 0);
    EXPECT_EQ(game->state(), VelmoGame::kWalking);
    EXPECT_EQ(keptClassicBoard().colourAt({4, 0}), 1);  // the model holds it at its goal at once
    settle(game);
    EXPECT_EQ(game->turn().grid().ballCount(), 1);
    for (int x = 0; x < 5; ++x) EXPECT_EQ(game->chessAt(x, 0), nullptr) << x;
    EXPECT_EQ(model().lineClassScore, 10);
    EXPECT_EQ(model().lineHighScore, 10);
    EXPECT_EQ(text("score"), "0010");
    EXPECT_EQ(text("high"), "0010");
    EXPECT_EQ(keptClassicBoard(), gridOf({"2"}));
    EXPECT_EQ(plays("line_move.mp3"), 1);
    EXPECT_EQ(plays("line_eliminate.mp3"), 1);
    // Each removed ball shows the points of its own line.
    EXPECT_EQ(h().findAll<engine::BitmapFontLabel>().size() - 2,  // the score and high labels
              1u + 5u);  // the coin label and the five popups
}

TEST_F(LinesScreens, AMoveThatMakesNoLineLandsTheThreeNextBallsAndDrawsThreeMore) {
    VelmoGame* game = resumeClassic(gridOf({"........1"}), {2, 3, 4});
    tapCell(game, 8, 8);
    tapCell(game, 7, 8);
    settle(game);
    const VelmoGrid& grid = game->turn().grid();
    EXPECT_EQ(grid.ballCount(), 4) << grid;
    int landed[8] = {};
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            if (grid.isEmpty({x, y})) continue;
            ++landed[grid.colourAt({x, y})];
            ASSERT_NE(game->chessAt(x, y), nullptr);
            EXPECT_EQ(game->chessAt(x, y)->position(), game->ballPoint(x, y));
        }
    EXPECT_EQ(landed[2] + landed[3] + landed[4], 3);
    EXPECT_EQ(keptClassicBoard(), grid);
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(game->troughChess(k), nullptr);
        EXPECT_EQ(game->troughChess(k)->getChessType(), game->turn().trough()[size_t(k)]);
        EXPECT_EQ(model().lineClassicTrough[k], game->turn().trough()[size_t(k)]);
    }
}

TEST_F(LinesScreens, ATouchDuringAWalkSendsTheBallBackStillSelected) {
    const VelmoGrid before = gridOf({"1"});
    VelmoGame* game = resumeClassic(before);
    tapCell(game, 0, 8);
    tapCell(game, 8, 0);
    h().advance(0.4);
    ASSERT_EQ(game->state(), VelmoGame::kWalking);
    h().touches().tap({10, 10});
    EXPECT_EQ(game->state(), VelmoGame::kWaiting);
    EXPECT_EQ(game->turn().grid(), before);
    EXPECT_EQ(keptClassicBoard(), before);
    EXPECT_EQ(game->turn().selection(), (VelmoCell{0, 8}));
    ASSERT_NE(game->chessAt(0, 8), nullptr);
    EXPECT_EQ(game->chessAt(0, 8)->position(), game->ballPoint(0, 8));
    EXPECT_GT(game->chessAt(0, 8)->runningActionCount(), 0u);  // pulsing
    // A ball walled in cannot move: the tap plays the refusal and keeps it selected.
    VelmoGame* walled = resumeClassic(gridOf({".2", "232", ".2"}));
    tapCell(walled, 1, 7);
    tapCell(walled, 6, 6);
    EXPECT_EQ(walled->state(), VelmoGame::kWaiting);
    EXPECT_EQ(plays("line_not.mp3"), 1);
    EXPECT_EQ(walled->turn().selection(), (VelmoCell{1, 7}));
}

// The item buttons still work while a ball walks: choosing the hammer drops the selection, and
// the walking ball still ends on its goal.
TEST_F(LinesScreens, AWalkEndsOnItsGoalWhenTheHammerIsChosenMeanwhile) {
    VelmoGame* game = resumeClassic(gridOf({"1.2", "3.4"}));
    tapCell(game, 0, 8);
    tapCell(game, 8, 0);
    h().advance(0.45);
    ASSERT_EQ(game->state(), VelmoGame::kWalking);
    game->menuHummerCallback(nullptr);
    EXPECT_EQ(game->itemMode(), VelmoItemMode::Hammer);
    settle(game);
    ASSERT_NE(game->chessAt(8, 0), nullptr);
    EXPECT_EQ(game->chessAt(8, 0)->position(), game->ballPoint(8, 0));
    EXPECT_EQ(game->turn().grid().ballCount(), 7);
}

// Pausing or going to the background in the middle of a turn finishes it first: the kept board
// then holds the landed balls, so leaving and resuming gives no free move.
TEST_F(LinesScreens, PausingDuringAWalkOrAFlightKeepsThatTurnsLanding) {
    VelmoGame* game = resumeClassic(gridOf({"........1"}), {2, 3, 4});
    tapCell(game, 8, 8);
    tapCell(game, 7, 8);
    ASSERT_EQ(game->state(), VelmoGame::kWalking);
    game->menuPauseCallback(nullptr);
    EXPECT_EQ(keptClassicBoard().ballCount(), 4);
    EXPECT_EQ(keptClassicBoard().colourAt({7, 8}), 1);
    EXPECT_TRUE(model().isLineClassicContinue);
    h().advance(0.6);
    ASSERT_NE(shown<VelmoHelp>(), nullptr);
    tapFrame("line_resume_n.png");
    h().advance(0.6);
    VelmoGame* resumed = shown<VelmoGame>();
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->state(), VelmoGame::kWaiting);
    EXPECT_EQ(resumed->turn().grid().ballCount(), 4);

    // The same while the next balls fly, when the app goes to the background.
    const VelmoCell from = [&] {
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                if (!resumed->turn().grid().isEmpty({x, y})) return VelmoCell{x, y};
        return VelmoCell{};
    }();
    const VelmoCell to = resumed->turn().grid().emptyCells().back();
    tapCell(resumed, from.x, from.y);
    tapCell(resumed, to.x, to.y);
    for (int i = 0; i < 200 && resumed->state() != VelmoGame::kFlying; ++i) h().step();
    ASSERT_EQ(resumed->state(), VelmoGame::kFlying);
    shell::AppLauncher launcher;
    launcher.enteredBackground();
    EXPECT_GE(keptClassicBoard().ballCount(), 7 - 5);  // a landing may clear a line
    EXPECT_EQ(keptClassicBoard(), resumed->turn().grid());
    EXPECT_EQ(resumed->state(), VelmoGame::kWaiting);
    launcher.willEnterForeground();
}

TEST_F(LinesScreens, TradeSpendsFourCoinsAndASelectedBallItClearsIsNoLongerSelected) {
    model().lineCoins = 4;
    VelmoGame* game = resumeClassic(gridOf({"", "", "", "", "", "", "", "1", "11112"}));
    tapCell(game, 4, 0);  // select the 2 that the trade will turn into a 1
    game->menuTradeCallback(nullptr);
    EXPECT_EQ(game->itemMode(), VelmoItemMode::Trade);
    EXPECT_TRUE(h().isShown(h().findByFrameName("line_hint1.png")));
    tapCell(game, 4, 0);
    tapCell(game, 0, 1);
    EXPECT_EQ(game->itemMode(), VelmoItemMode::None);
    EXPECT_EQ(model().lineCoins, 0);
    EXPECT_EQ(text("coins"), "0");
    EXPECT_EQ(plays("line_trade.mp3"), 1);
    settle(game);
    EXPECT_EQ(game->turn().grid().ballCount(), 1);
    EXPECT_EQ(game->turn().grid().colourAt({0, 1}), 2);
    EXPECT_EQ(model().lineClassScore, 10);
    // The traded ball that was selected has gone: a tap on an empty cell moves nothing.
    EXPECT_EQ(game->turn().selection(), std::nullopt);
    tapCell(game, 8, 8);
    EXPECT_EQ(game->state(), VelmoGame::kWaiting);
    // No coins left: the trade button asks for a rewarded ad instead.
    game->menuTradeCallback(nullptr);
    EXPECT_EQ(game->itemMode(), VelmoItemMode::None);
    EXPECT_EQ(h().host().count("AdManage", "showRewarded"), 1u);
}

TEST_F(LinesScreens, HammerTakesOneBallForTwoCoinsAndFourPoints) {
    model().lineCoins = 3;
    VelmoGame* game = resumeClassic(gridOf({"123", "4"}), {1, 1, 1}, 20);
    tapCell(game, 0, 8);
    game->menuHummerCallback(nullptr);
    EXPECT_EQ(game->itemMode(), VelmoItemMode::Hammer);
    EXPECT_EQ(game->turn().selection(), std::nullopt);
    tapCell(game, 1, 8);
    EXPECT_EQ(game->itemMode(), VelmoItemMode::None);
    EXPECT_EQ(game->turn().grid().ballCount(), 3);
    EXPECT_EQ(keptClassicBoard().colourAt({1, 8}), kEmpty);
    EXPECT_EQ(model().lineClassScore, 24);
    EXPECT_EQ(model().lineCoins, 1);
    // Three balls left: the hammer does nothing; with one coin it asks for an ad.
    model().lineCoins = 5;
    VelmoGame::updateCoins(0);
    game->menuHummerCallback(nullptr);
    EXPECT_EQ(game->itemMode(), VelmoItemMode::None);
    model().lineCoins = 1;
    VelmoGame::updateCoins(0);
    game->menuHummerCallback(nullptr);
    EXPECT_EQ(h().host().count("AdManage", "showRewarded"), 1u);
}

TEST_F(LinesScreens, ARewardReachesTheModelAndTheRunningPlayScreenOnly) {
    model().lineCoins = 15;
    resumeClassic(kFourAndOne);
    EXPECT_EQ(model().rewardedRequester, shell::kRequesterLines);
    h().deliverReward();
    h().step();
    EXPECT_EQ(model().lineCoins, 25);
    EXPECT_EQ(text("coins"), "25");
    EXPECT_EQ(shown<VelmoGame>()->shownCoins(), 25);

    h().runScreen(VelmoMenu::createScene());
    h().step(2);
    h().deliverReward();
    h().step();
    EXPECT_EQ(model().lineCoins, 35);
    ASSERT_NE(shown<VelmoMenu>(), nullptr);
}

TEST_F(LinesScreens, AKeptGameResumesAndADamagedOneFallsBackSafely) {
    VelmoGame* game = resumeClassic(gridOf({"1.3", "", "7"}), {5, 6, 7}, 120);
    EXPECT_EQ(text("score"), "0120");
    EXPECT_EQ(game->turn().grid().colourAt({0, 8}), 1);
    EXPECT_EQ(game->turn().grid().colourAt({2, 8}), 3);
    EXPECT_EQ(game->turn().grid().colourAt({0, 6}), 7);
    EXPECT_EQ(game->troughChess(1)->getChessType(), 6);
    // A value that is no colour reads as an empty cell; an empty kept board starts anew.
    model().lineClassicBoard[0] = 42;
    VelmoGame* damaged = resumeClassic(gridOf({}), {9, -1, 0});
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(damaged->state(), VelmoGame::kFlying);
    EXPECT_EQ(model().lineClassScore, 0);
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(isColour(model().lineClassicTrough[k]));
}

TEST_F(LinesScreens, NoRoomEndsTheClassicGameWithTheResultOverlay) {
    // Every cell filled with no line but (0,0), (1,0) and two more empty cells.
    VelmoGrid grid;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) grid.set({x, y}, (x + 2 * y) % 7 + 1);
    for (VelmoCell hole : {VelmoCell{0, 0}, VelmoCell{8, 8}, VelmoCell{4, 4}, VelmoCell{0, 8}})
        grid.clear(hole);
    model().lineHighScore = 500;
    VelmoGame* game = resumeClassic(grid, {1, 2, 3}, 30);
    tapCell(game, 1, 0);
    tapCell(game, 0, 0);
    settle(game);
    ASSERT_EQ(game->turn().grid().emptyCells().size(), 1u);
    const VelmoCell hole = game->turn().grid().emptyCells().front();
    const VelmoCell next =
        hole.x > 0 ? VelmoCell{hole.x - 1, hole.y} : VelmoCell{hole.x + 1, hole.y};
    tapCell(game, next.x, next.y);
    tapCell(game, hole.x, hole.y);
    settle(game);
    h().advance(0.1);
    EXPECT_EQ(game->state(), VelmoGame::kStopped);
    EXPECT_FALSE(model().isLineClassicContinue);
    EXPECT_EQ(model().lineResult, 2);
    EXPECT_NE(h().find<VelmoPop>(), nullptr);
    EXPECT_FALSE(h().isShown(h().findByName("gameMenu")));
    EXPECT_NE(h().findByFrameName("line_over.png"), nullptr);
    EXPECT_NE(h().findByText("0500"), nullptr);  // the medium high score
    EXPECT_EQ(plays("line_over.mp3"), 1);
    h().advance(0.6);
    EXPECT_EQ(h().host().count("AdManage", "showInters"), 1u);
}

// --- The level mode -----------------------------------------------------------------------

// Level 1 wants 100 points: with 90 earned, one line of five wins it with three stars, and
// level 2 opens.
TEST_F(LinesScreens, TheClearingThatReachesTheTargetWinsTheLevel) {
    model().lineLevel[0] = 0;
    VelmoMode* game = resumeLevel(0, 0, kFourAndOne, 10, 90);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(text("currScore"), "10");
    tapCell(game, 8, 8);
    tapCell(game, 4, 0);
    settle(game);
    EXPECT_EQ(game->state(), VelmoGame::kStopped);
    EXPECT_EQ(text("currScore"), "0");
    EXPECT_EQ(model().lineLevelScore, 0);
    EXPECT_EQ(model().lineLevelHadScore, 100);
    EXPECT_FALSE(model().isLineLevelContinue);
    EXPECT_EQ(model().lineWinStar, 3);
    EXPECT_EQ(model().lineStar[0], 3);
    EXPECT_EQ(model().lineTotalStar, 3);
    EXPECT_EQ(model().lineLevel[0], 1);
    EXPECT_EQ(model().lineResult, 1);
    VelmoPop* pop = h().find<VelmoPop>();
    ASSERT_NE(pop, nullptr);
    h().advance(1.5);
    EXPECT_EQ(pop->litStars(), 3);
    EXPECT_EQ(plays("line_star.mp3"), 3);
    EXPECT_EQ(plays("line_win.mp3"), 1);
    // Next opens level 2 afresh.
    tapFrame("line_next_n.png");
    h().advance(0.6);
    VelmoMode* next = shown<VelmoMode>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->level(), 1);
    EXPECT_EQ(model().lineCurrLevel, 1);
    EXPECT_TRUE(model().isLineLevelContinue);
    EXPECT_EQ(model().lineLevelScore, 300);
}

TEST_F(LinesScreens, ColourTargetsCountTheirBallsAndShowDoneWhenReached) {
    // Level 8 (scene 0, level 7): 15 of colour 5 and 15 of colour 2; 3 and 15 left.
    const VelmoGrid grid = gridOf({"........5", "", "", "", "", "", "", "", "5555"});
    VelmoMode* game = resumeLevel(0, 7, grid, 0, 40, 3, 15);
    EXPECT_EQ(text("chessLabel1"), "3");
    EXPECT_EQ(text("chessLabel2"), "15");
    tapCell(game, 8, 8);
    tapCell(game, 4, 0);
    settle(game);
    EXPECT_EQ(game->state(), VelmoGame::kWaiting);  // the second colour is still to do
    EXPECT_EQ(model().lineChessCount1, 0);
    EXPECT_EQ(model().lineChessCount2, 15);
    EXPECT_FALSE(h().isShown(h().findByName("chessLabel1")));
    EXPECT_TRUE(h().isShown(h().findByName("done1")));
    EXPECT_EQ(model().lineLevelHadScore, 50);
}

// A level left through the pause screen resumes with its board, trough, points and counts.
TEST_F(LinesScreens, ALevelLeftThroughThePauseScreenResumesAsItWas) {
    const VelmoGrid grid = gridOf({"........5", "", "", "", "", "", "", "", "5555"});
    VelmoMode* game = resumeLevel(0, 7, grid, 0, 40, 8, 15);
    tapCell(game, 8, 8);
    tapCell(game, 4, 0);
    settle(game);
    ASSERT_EQ(model().lineChessCount1, 3);
    // The line took every ball: with nothing left to move the next balls came in.
    EXPECT_EQ(game->turn().grid().ballCount(), 3);
    const VelmoGrid board = game->turn().grid();
    const VelmoTrough trough = game->turn().trough();
    tapFrame("line_pause_n.png");
    h().advance(0.6);
    ASSERT_NE(shown<VelmoHelp>(), nullptr);
    tapFrame("line_resume_n.png");
    h().advance(0.6);
    VelmoMode* resumed = shown<VelmoMode>();
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->turn().grid(), board);
    EXPECT_EQ(resumed->turn().trough(), trough);
    EXPECT_EQ(resumed->play().count1(), 3);
    EXPECT_EQ(resumed->play().count2(), 15);
    EXPECT_EQ(resumed->play().earned(), 50);
    EXPECT_EQ(text("chessLabel1"), "3");
    // Its pause screen's back button leads to the level map, keeping the level.
    tapFrame("line_pause_n.png");
    h().advance(0.6);
    tapFrame("line_back_n.png");
    h().advance(0.6);
    EXPECT_NE(shown<VelmoScene>(), nullptr);
    EXPECT_TRUE(model().isLineLevelContinue);
}

TEST_F(LinesScreens, ALevelWithPresetBallsStartsWithThemAndTheNextBallsWaiting) {
    model().isLineClassic = false;
    model().isLineLevelContinue = false;
    model().lineCurrScene = 0;
    model().lineCurrLevel = 2;
    h().runScreen(VelmoMode::createScene());
    h().step();
    VelmoMode* game = shown<VelmoMode>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->state(), VelmoGame::kWaiting);
    for (int c = 1; c <= 7; ++c) EXPECT_EQ(game->turn().grid().colourAt({c, c}), c);
    EXPECT_EQ(game->turn().grid().ballCount(), 7);
    EXPECT_TRUE(model().isLineLevelContinue);
    EXPECT_EQ(model().lineLevelScore, 500);
    EXPECT_EQ(model().lineLevelBoard[1 * 9 + 1], 1);
}

}  // namespace
}  // namespace lines::screentest
