// The hexagon game around the play: the game over and the result overlay with its
// leaderboard post, the pause overlay's buttons, the kept game resumed (also a damaged one),
// and the road from the game list.

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/hex/HexOver.h"
#include "shell/MainScene.h"
#include "shell/PauseLayer.h"
#include "shell/ShellConfig.h"
#include "shell/catalog/GameCatalog.h"
#include "tests/hex/screens/HexScreenFixture.h"

namespace hex::screentest {
namespace {

// Every cell with (row + column) % 3 == 0 is empty: no two empties touch, so only a single
// hexagon fits, and every line keeps two empties, so filling one clears nothing.
HexGrid isolatedEmpties() {
    std::vector<HexCell> empty;
    for (HexCell cell : allBoardCells())
        if ((cell.row + cell.column) % 3 == 0) empty.push_back(cell);
    return fullBut(empty);
}

class HexGameOver : public HexScreens {
  protected:
    // Drops the one piece that fits (a single hexagon in slot 0) on (0, 0); the piece drawn
    // for the slot is no single hexagon, so nothing fits any more.
    HexGame* playLastPiece(int32_t score, int32_t high) {
        HexGame* game = resume(isolatedEmpties(), {24, 2, 13}, score, high);
        engine::Random::instance().srand(seedAvoiding({24}));
        place(game, 0, {-2, -2});
        return game;
    }

    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        h().touches().tap(h().worldBox(node).center());
    }
};

// The release that leaves no piece with a fit ends the game at once: touches are refused.
// A second later "hex_over.mp3" plays, the next visit is a new game and the overlay opens;
// its game-over panel slides up, rests, and gives way to the result panel, which posts the
// score to the leaderboard and asks for one interstitial 0.1 s later. The result shows the
// score and the high score after the last count-up; the menu comes up above the overlay
// with the home button in place of the pause button.
TEST_F(HexGameOver, TheLastPlacementEndsTheGameAndTheResultFollows) {
    HexGame* game = playLastPiece(2460, 4096);
    EXPECT_TRUE(game->over());
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(game->blockInSlot(k)->canPlace);
    h().sounds().clearCalls();
    const engine::Vec2 piece = h().worldBox(game->blockInSlot(1)).center();
    h().touches().down(0, piece);
    h().step();
    EXPECT_EQ(game->picked(), nullptr);
    EXPECT_TRUE(played().empty());
    h().touches().up(0, piece);

    h().advance(0.7);  // one second after the release, all but a few frames
    EXPECT_EQ(h().find<HexOver>(), nullptr);
    EXPECT_FALSE(model().isHexNew);
    h().advance(0.15);
    HexOver* over = h().find<HexOver>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->zOrder(), HexGame::kResultZOrder);
    EXPECT_EQ(over->opacity(), HexOver::kDimOpacity);
    EXPECT_EQ(played(), std::vector<std::string>{"hex_over.mp3"});
    EXPECT_TRUE(model().isHexNew);
    EXPECT_EQ(store().peek("isHexNew"), 1);

    // The game-over panel rises from below the screen to the middle in 0.25 s.
    engine::Node* hint = h().findByFrameName("hex_hint.png");
    ASSERT_NE(hint, nullptr);
    EXPECT_LT(hint->position().y, 0);
    EXPECT_NE(h().findByText("No Moves Left", hint), nullptr);
    h().advance(0.25);
    EXPECT_FLOAT_EQ(hint->position().y, visible().height / 2);
    EXPECT_EQ(h().host().count(shell::config::kActivityClass, "upLoadScore"), 0u);

    h().advance(1.0);
    EXPECT_EQ(h().findByFrameName("hex_hint.png"), nullptr);
    ASSERT_NE(over->panel(), nullptr);
    EXPECT_EQ(over->scoreText()->text(), "2 500");
    EXPECT_EQ(over->highText()->text(), "4 096");
    ASSERT_EQ(h().host().count(shell::config::kActivityClass, "upLoadScore"), 1u);
    const engine::HostCall& post = h().host().calls().back();
    EXPECT_EQ(post.method, "upLoadScore");
    EXPECT_EQ(post.args, (std::vector<engine::HostArg>{2500, std::string("playshelf_hexagon")}));
    EXPECT_EQ(h().findByName(HexGame::kMenuName)->zOrder(), HexOver::kLiftedMenuZOrder);
    EXPECT_TRUE(h().isShown(game->homeButton()));
    EXPECT_FALSE(h().isShown(game->pauseButton()));
    EXPECT_EQ(h().host().count("AdManage", "showInters"), 0u);
    h().advance(0.1);
    EXPECT_EQ(h().host().count("AdManage", "showInters"), 1u);
    h().advance(2);
    EXPECT_EQ(h().host().count("AdManage", "showInters"), 1u);

    // The result's high-score row sits below the score, 32 right and 58 left of its centre.
    engine::TextLabel* score = over->scoreText();
    EXPECT_FLOAT_EQ(over->highText()->position().x, score->position().x + 32);
    EXPECT_FLOAT_EQ(over->highSprite()->position().x, score->position().x - 58);
}

// Replay starts a new game on an empty board at score 0, the high score kept; home goes back
// to the game list without raising the return counter.
TEST_F(HexGameOver, ReplayStartsAFreshGameAndHomeGoesToTheList) {
    playLastPiece(2460, 4096);
    h().advance(2.5);
    HexOver* over = h().find<HexOver>();
    ASSERT_NE(over, nullptr);
    h().sounds().clearCalls();
    tapNode(h().findByFrameName("hex_replay.png", over));
    h().step();
    EXPECT_EQ(played(), std::vector<std::string>{"item2.mp3"});
    auto* fresh = dynamic_cast<HexGame*>(h().runningScreen());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->play().grid().filledCount(), 0);
    EXPECT_EQ(fresh->shownScore(), 0);
    EXPECT_EQ(model().hexScore, 0);
    EXPECT_EQ(model().hexHigh, 4096);
    EXPECT_EQ(fresh->highText()->text(), "4 096");
    EXPECT_FALSE(model().isHexNew);
    EXPECT_EQ(h().host().count("AdManage", "showInters"), 1u);  // the result's, none more

    playLastPiece(100, 200);
    h().advance(2.5);
    model().returnCount = 4;
    HexGame* game = dynamic_cast<HexGame*>(h().runningScreen());
    tapNode(game->homeButton());
    h().step();
    EXPECT_NE(dynamic_cast<shell::MainScene*>(h().runningScreen()), nullptr);
    EXPECT_EQ(model().returnCount, 4);
}

// Chinese texts sit lower and the score title is smaller.
TEST_F(HexGameOver, TheChineseResultSitsLower) {
    float englishY = 0;
    for (auto language : {shell::kLanguageEnglish, shell::kLanguageChinese}) {
        model().languageCode = language;
        playLastPiece(10, 10);
        h().advance(2.5);
        HexOver* over = h().find<HexOver>();
        ASSERT_NE(over, nullptr);
        const float y = over->scoreText()->position().y;
        if (language == shell::kLanguageEnglish) {
            englishY = y;
        } else {
            EXPECT_FLOAT_EQ(y, englishY - 10);
            auto* title =
                dynamic_cast<engine::TextLabel*>(over->scoreText()->parent()->children()[0]);
            ASSERT_NE(title, nullptr);
            EXPECT_FLOAT_EQ(title->scale(), 0.85f);
        }
    }
}

// --- The pause overlay ----------------------------------------------------------------------

// Pause opens the shared overlay above everything with the menu beneath disabled and the
// board refusing touches; resume closes it and gives both back. Timers go on under it.
TEST_F(HexScreens, PauseAndResume) {
    HexGame* game = resume(HexGrid(), {24, 2, 13});
    place(game, 0, {2, 2});
    h().sounds().clearCalls();
    h().touches().tap(h().worldBox(game->pauseButton()).center());
    EXPECT_EQ(played(), std::vector<std::string>{"item2.mp3"});
    auto* pause = h().find<shell::PauseLayer>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->mode, shell::PauseLayer::kModeHex);
    EXPECT_EQ(pause->zOrder(), shell::PauseLayer::kZOrder);
    EXPECT_TRUE(game->paused());
    auto* menu = dynamic_cast<engine::ButtonMenu*>(h().findByName(HexGame::kMenuName));
    EXPECT_FALSE(menu->isEnabled());
    // The count-up of the last placement goes on under the overlay.
    h().advance(0.6);
    EXPECT_EQ(game->shownScore(), 40);
    // The board refuses the touch.
    h().touches().down(0, h().worldBox(game->blockInSlot(1)).center());
    h().step();
    EXPECT_EQ(game->picked(), nullptr);
    h().touches().up(0, {0, 0});
    h().step();

    h().advance(0.7);  // the pop-in
    h().touches().tap(h().worldBox(h().findByFrameName("hex_resume_item.png")).center());
    h().step();
    EXPECT_EQ(h().find<shell::PauseLayer>(), nullptr);
    EXPECT_FALSE(game->paused());
    EXPECT_TRUE(menu->isEnabled());
    place(game, 1, {0, 0});
    EXPECT_EQ(game->play().grid().filledCount(), 5);
}

// Replay from the pause overlay starts a new game over the kept one; back goes to the list,
// raises the return counter, and the next visit resumes the kept game. A count-up still
// running when the screen goes is counted in full.
TEST_F(HexScreens, PauseReplayAndBack) {
    const HexGrid grid = gridOf({".....", "......", ".......", "........", "dddd.dddd", "........",
                                 ".......", "......", "....."});
    HexGame* game = resume(grid, {24, 2, 13}, 500, 900);
    auto openPause = [&] {
        h().touches().tap(h().worldBox(game->pauseButton()).center());
        h().advance(0.7);
    };
    // Back, half-way through counting a clear's 220 points, the 2 x 2's 40 counted already.
    place(game, 1, {-2, -2});
    h().advance(0.5);
    const engine::Vec2 at = pickAndDrag(game, 0, {2, 2}, 1);
    h().touches().up(0, at);
    h().step();
    h().touches().tap(h().worldBox(game->pauseButton()).center());
    h().advance(0.26);  // the overlay's buttons have popped in
    ASSERT_LT(game->shownScore(), 760);
    h().touches().tap(h().worldBox(h().findByFrameName("hex_back_item.png")).center());
    h().step();
    EXPECT_NE(dynamic_cast<shell::MainScene*>(h().runningScreen()), nullptr);
    EXPECT_EQ(model().returnCount, 1);
    EXPECT_EQ(model().hexScore, 760);
    EXPECT_EQ(model().hexHigh, 900);
    EXPECT_EQ(stored("hexScore"), 760);

    // The next visit resumes it: the same board and pieces, without sliding, and the score.
    HexGame* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->play().grid().filledCount(), 4);  // the 2 x 2; the row cleared
    EXPECT_TRUE(again->cellAt({1, 1})->isFilled);
    EXPECT_EQ(again->shownScore(), 760);
    EXPECT_EQ(again->scoreText()->text(), "760");
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(again->blockInSlot(k)->position().x,
                        visible().width / 2 + (k - 1) * (visible().width / 3 - 16));

    game = again;
    openPause();
    h().sounds().clearCalls();
    h().touches().tap(h().worldBox(h().findByFrameName("hex_replay_item.png")).center());
    h().step();
    auto* fresh = dynamic_cast<HexGame*>(h().runningScreen());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, again);
    EXPECT_EQ(fresh->play().grid().filledCount(), 0);
    EXPECT_EQ(model().hexScore, 0);
    EXPECT_EQ(model().hexHigh, 900);
    EXPECT_EQ(h().host().count("AdManage", "showInters"), 1u);
}

// Going to the background while a clear's points still count up saves all of them: the
// app may never come back.
TEST_F(HexScreens, GoingToTheBackgroundMidCountUpSavesEveryPoint) {
    const HexGrid grid = gridOf({".....", "......", ".......", "........", "dddd.dddd", "........",
                                 ".......", "......", "....."});
    HexGame* game = resume(grid, {24, 2, 13}, 500, 900);
    const engine::Vec2 at = pickAndDrag(game, 0, {2, 2}, 1);
    h().touches().up(0, at);
    h().advance(0.3);
    ASSERT_LT(game->shownScore(), 720);

    shell::AppLauncher launcher;
    launcher.enteredBackground();
    EXPECT_EQ(model().hexScore, 720);
    EXPECT_EQ(stored("hexScore"), 720);
    EXPECT_EQ(game->shownScore(), 720);

    launcher.willEnterForeground();
    h().advance(1.0);
    EXPECT_EQ(game->shownScore(), 720);  // nothing is counted twice
    EXPECT_EQ(model().hexScore, 720);
}

// --- The kept game --------------------------------------------------------------------------

// A kept game resumes as it was: filled cells in their colours, the three pieces in their
// slots at once, the grouped score.
TEST_F(HexScreens, AKeptGameResumesAsItWas) {
    const HexGrid grid = gridOf({"ab...", "......", ".......", "........", "....y....", "........",
                                 ".......", "......", "...xx"});
    HexGame* game = resume(grid, {7, 8, 24}, 2500, 4096);
    EXPECT_EQ(game->play().grid(), grid);
    EXPECT_EQ(game->play().trough(), (HexTrough{7, 8, 24}));
    for (HexCell cell : allBoardCells()) {
        HexBoard* board = game->cellAt(cell);
        EXPECT_EQ(board->isFilled, grid.isFilled(cell)) << cell;
        if (grid.isFilled(cell)) {
            EXPECT_EQ(board->color(), pieceColor(grid.typeAt(cell)));
            EXPECT_EQ(board->opacity(), 255);
        }
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(game->blockInSlot(k)->position().y, game->slotY());
        EXPECT_EQ(game->blockInSlot(k)->runningActionCount(), 0u);
    }
    EXPECT_EQ(game->scoreText()->text(), "2 500");
    EXPECT_EQ(game->highText()->text(), "4 096");
    EXPECT_FALSE(game->over());
}

// A damaged kept game: a waiting piece that is no piece type is drawn afresh, a board value
// out of range or at a position that is no board cell counts as empty; each is logged and the
// mended values go back to the model and the store.
TEST_F(HexScreens, ADamagedKeptGameIsMendedLoggedAndWrittenBack) {
    engine::setLogCapture(true);
    engine::resetLog();
    model().isHexNew = false;
    for (int32_t& element : model().hexBoard) element = -1;
    model().hexBoard[storedIndex({2, 3})] = 5;
    model().hexBoard[storedIndex({4, 4})] = 77;  // no piece type
    model().hexBoard[storedIndex({0, 8})] = 3;   // (0, 8) is no board cell
    model().hexTrough[0] = 13;
    model().hexTrough[1] = -1;
    model().hexTrough[2] = 25;
    HexGame* game = open();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->play().grid().filledCount(), 1);
    EXPECT_TRUE(game->cellAt({2, 3})->isFilled);
    EXPECT_FALSE(game->cellAt({4, 4})->isFilled);
    EXPECT_EQ(model().hexBoard[storedIndex({4, 4})], -1);
    EXPECT_EQ(model().hexBoard[storedIndex({0, 8})], -1);
    EXPECT_EQ(stored("hexBoard" + std::to_string(storedIndex({4, 4}))), -1);
    EXPECT_EQ(game->play().typeIn(0), 13);
    for (int k : {1, 2}) {
        EXPECT_TRUE(isPieceType(game->play().typeIn(k)));
        EXPECT_EQ(model().hexTrough[k], game->play().typeIn(k));
        EXPECT_EQ(stored("hexTrough" + std::to_string(k)), game->play().typeIn(k));
    }
    EXPECT_EQ(engine::countLogLines("counted as empty", "game"), 2u);
    EXPECT_EQ(engine::countLogLines("drawn afresh", "game"), 2u);
    engine::setLogCapture(false);
}

// A game kept a moment before its end (nothing fits) ends when it is resumed.
TEST_F(HexScreens, AKeptGameWhereNothingFitsEndsOnResume) {
    HexGame* game = resume(isolatedEmpties(), {2, 3, 13}, 300, 300);
    EXPECT_TRUE(game->over());
    h().advance(2.5);
    EXPECT_NE(h().find<HexOver>(), nullptr);
    EXPECT_TRUE(model().isHexNew);
}

// --- From the game list ---------------------------------------------------------------------

TEST_F(HexScreens, TheListsThirdButtonOpensTheGame) {
    shell::installGameCatalog();
    h().runScreen(shell::MainScene::createScene());
    h().step();
    auto* list = dynamic_cast<shell::MainScene*>(h().runningScreen());
    ASSERT_NE(list, nullptr);
    engine::Node* button = h().findByTag(shell::kTagHex);
    ASSERT_NE(button, nullptr);
    h().touches().tap(h().worldBox(button).center());
    h().step();
    auto* game = dynamic_cast<HexGame*>(h().runningScreen());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->trough().size(), 3u);
    EXPECT_EQ(h().screenChanges().back().kind, engine::TransitionKind::None);
}

}  // namespace
}  // namespace hex::screentest
