// The sudoku screens, headless: built on the generated resources and maps, driven by injected
// touches and 1/60-s frames, read back from the node tree, the model, the settings store, the
// sounds and the host.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "games/sudoku/SDCell.h"
#include "games/sudoku/SDGame.h"
#include "games/sudoku/SDLevel.h"
#include "games/sudoku/SDPop.h"
#include "games/sudoku/SDSprite.h"
#include "games/sudoku/rules/SDLevelList.h"
#include "shell/AdUser.h"
#include "shell/AppLauncher.h"
#include "shell/MainScene.h"
#include "shell/catalog/GameCatalog.h"
#include "tests/shell/ShellRun.h"
#include "tools/tmx/TmxMap.h"

namespace sudoku {
namespace {

namespace fs = std::filesystem;

// The device size for the run. The board test reads the visible size back from the runner instead
// of using this one, because the design resolution is set separately.
constexpr engine::Size kPhone{1080, 2340};

// Each test gets a fixture, and so a run, of its own. The root parameter lets a derived fixture
// drive the same screens on a resource folder it has prepared.
class SDScreens : public ::testing::Test {
  protected:
    explicit SDScreens(const std::string& root = shelltest::builtResources()) : run_(kPhone, root) {
        engine::ScreenRunner::instance().setDesignResolution(shell::kDesignSize.width,
                                                             shell::kDesignSize.height);
        run_.files().setSearchFolders(shell::resourceFolders("en.lproj"));
        // The load comes before the assignments below, so that the sound, marking and coins a test
        // starts with are these and not what was loaded. A test that needs other values sets them
        // before it calls start().
        model().loadFile();
        model().sound = true;
        model().isSDMark = true;
        model().sdCoins = 15;
        shell::installGameCatalog();
        shell::AdUser::listenForRewards();
    }

    engine::Harness& h() { return run_.harness(); }
    shell::GameModel& model() { return run_.model(); }

    // Levels count from 0 here, so level 0 is the one labelled "Level 1". The new scene goes
    // straight to runScreen, so this helper is for levels whose map loads; createScene() gives
    // null for a refused map.
    SDGame* start(int level) {
        model().sdCurrLevel = level;
        h().runScreen(SDGame::createScene());
        h().step();
        return game();
    }
    // Looked up afresh at each call, because next, replay and a tapped level row replace the
    // running screen. Gives null when another kind of screen is running.
    SDGame* game() { return dynamic_cast<SDGame*>(h().runningScreen()); }

    // Taps the centre of the node's box in world coordinates and runs a frame before the caller
    // reads the result. A null node fails the test but returns from this helper only, so the test
    // goes on after it.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        h().touches().tap(h().worldBox(node).center());
        h().step();
    }
    // The frame name must be the one shown at that moment: a switch that has gone from "on" to
    // "off" is found only under its "off" frame.
    void tapFrame(const char* frame) { tapNode(h().findByFrameName(frame)); }
    void tapCell(SDGame* g, int c, int r) { tapNode(g->boardCell(c, r)); }
    void tapPad(SDGame* g, int digit) { tapNode(g->padCell(digit)); }

    struct At {
        int c = -1, r = -1;
    };
    // Scans column by column from row 0. The skip counter is tested last, so only empty cells
    // count it down: skip 2 passes over two empty cells and returns the third. Without a match
    // both coordinates stay -1.
    At firstEmpty(SDGame* g, int skip = 0) {
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r)
                if (g->play().cell(c, r).isEditable && g->play().cell(c, r).value == 0 &&
                    skip-- == 0)
                    return {c, r};
        return {};
    }
    // Enters every empty cell's answer through the board and the pad, but the last `left`.
    void solve(SDGame* g, int left = 0) {
        // The list is complete before the first tap, because each digit entered changes which
        // cells count as empty.
        std::vector<At> empty;
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 9; ++r)
                if (g->play().cell(c, r).isEditable && g->play().cell(c, r).value == 0)
                    empty.push_back({c, r});
        // Adding to i instead of subtracting from the size keeps the unsigned arithmetic from
        // wrapping: with 3 empty cells and left 5, 0 + 5 < 3 is false and nothing is entered. With
        // left 1, cells 0 and 1 are filled.
        for (size_t i = 0; i + size_t(left) < empty.size(); ++i) {
            // The cell must be selected first, since the pad acts on the selection. Pen mode must
            // be off, or the pad would set marks instead of digits.
            tapCell(g, empty[i].c, empty[i].r);
            tapPad(g, g->play().cell(empty[i].c, empty[i].r).answer);
        }
    }
    // Counts since the last clearCalls(), so a test clears the calls just before the step it wants
    // to measure.
    size_t hostCalls(const char* method) { return h().host().count("AdManage", method); }
    std::string textOf(engine::TextLabel* label) { return label ? label->text() : "<none>"; }

    shelltest::ShellRun run_;
};

// The board's 81 cells touch, centred 128 above the middle; map tile (x, y) fills column x,
// row 8 - y; givens show their dark digit; the fixed labels, badge, coins and the pad.
TEST_F(SDScreens, SetUpLaysTheBoardOutFromItsMap) {
    model().sdCoins = 0;
    SDGame* g = start(0);
    ASSERT_NE(g, nullptr);
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    std::string fault;
    // The expected digits are read from the map file itself and not from the game's model. File
    // names count from 1, so level 0 is sd1.tmx.
    const auto map = tmx::loadTmx(shelltest::builtResources() + "/sdMaps/sd1.tmx", fault);
    ASSERT_TRUE(map) << fault;
    const tmx::TmxLayer* problem = map->layer("Problem");
    for (int c = 0; c < 9; ++c) {
        for (int r = 0; r < 9; ++r) {
            SDCell* cell = g->boardCell(c, r);
            EXPECT_EQ(cell->column, c);
            EXPECT_EQ(cell->row, r);
            // Nine cells of 100 make 900, and the rest of the width is split between both sides.
            // At a visible width of 1080 the margin is 90, so column 0 is centred at 140 and
            // column 8 at 940.
            EXPECT_FLOAT_EQ(cell->position().x, (visible.width - 900) / 2 + 100 * c + 50);
            // Row 4 is the middle row and has no offset; row 0 lies 400 below it and row 8 400
            // above.
            EXPECT_FLOAT_EQ(cell->position().y, visible.height / 2 + 128 + 100 * (r - 4));
            // Tile rows count down from the top while board rows count up from the bottom, so row
            // 0 reads tile row 8.
            const int given = int(map->id(*problem, c, 8 - r));
            EXPECT_EQ(g->play().cell(c, r).value, given);
            if (given) {
                ASSERT_NE(cell->valueLabel(), nullptr);
                EXPECT_EQ(cell->valueLabel()->text(), std::to_string(given));
                EXPECT_EQ(cell->valueLabel()->color(), SDCell::kGivenDigit);
            } else {
                EXPECT_EQ(cell->valueLabel(), nullptr);
            }
            EXPECT_FALSE(cell->conflictMarker()->isVisible());
        }
    }
    EXPECT_EQ(textOf(g->levelLabel()), "Level 1");
    EXPECT_EQ(textOf(g->clockLabel()), "00:00:00");
    EXPECT_EQ(textOf(g->coinLabel()), "0");
    EXPECT_NE(h().findByFrameName("sd_l1.png"), nullptr);
    EXPECT_FALSE(g->selectionFrame()->isVisible());
    // The play screen has entered itself as the one to receive a reward. The broken map test
    // relies on a refused screen leaving this field alone.
    EXPECT_EQ(model().rewardedRequester, shell::kRequesterSudoku);
    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(g->padCell(k)->tag(), k);
        EXPECT_EQ(g->padCell(k)->opacity(), 0);
        EXPECT_EQ(textOf(g->padCell(k)->valueLabel()), std::to_string(k));
        // The same height for every key: the pad is a single row, 826 below the centre of the
        // middle cell.
        EXPECT_FLOAT_EQ(g->padCell(k)->position().y, g->boardCell(4, 4)->position().y - 826);
    }
    // The last level loads the last map and shows its number and difficulty.
    model().sdCoins = 37;
    g = start(199);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(textOf(g->levelLabel()), "Level 200");
    EXPECT_EQ(textOf(g->coinLabel()), "37");
    EXPECT_NE(h().findByFrameName("sd_l3.png"), nullptr);
}

// Follows one cell through a digit, marks, erase and a repeated digit. The steps build on each
// other: each starts from the selection and pen mode the one before it left.
TEST_F(SDScreens, TouchesAndThePadShowDigitsMarksAndTints) {
    SDGame* g = start(0);
    const At e = firstEmpty(g);
    tapCell(g, e.c, e.r);
    SDCell* cell = g->boardCell(e.c, e.r);
    EXPECT_TRUE(g->selectionFrame()->isVisible());
    EXPECT_EQ(g->selectionFrame()->position(), cell->position());
    EXPECT_EQ(cell->color(), SDCell::kPeer);
    // The wrap keeps the neighbour on the board: for row 8 it is row 0, still in the same column
    // and therefore still a peer.
    EXPECT_EQ(g->boardCell(e.c, (e.r + 1) % 9)->color(), SDCell::kPeer);
    EXPECT_EQ(h().sounds().plays().back().file, "mine_cell.mp3");

    const int answer = g->play().cell(e.c, e.r).answer;
    tapPad(g, answer);
    ASSERT_NE(cell->valueLabel(), nullptr);
    EXPECT_EQ(cell->valueLabel()->text(), std::to_string(answer));
    EXPECT_EQ(cell->valueLabel()->color(), SDCell::kPlayerDigit);
    EXPECT_EQ(cell->color(), SDCell::kSame);

    // Pen mode: grey pad, marks at their places, the digit gone.
    engine::ToggleButton* pen = h().find<engine::ToggleButton>();
    tapNode(pen);
    EXPECT_TRUE(g->play().penMode());
    EXPECT_EQ(pen->selectedIndex(), 1);
    EXPECT_EQ(g->padCell(3)->valueLabel()->color(), (engine::Color{100, 100, 100}));
    for (int k : {1, 5, 9}) tapPad(g, k);
    EXPECT_EQ(cell->valueLabel(), nullptr);
    // The cell's own centre, as cells are 100 wide. Marks stand in a 3 by 3 grid with a step of 26
    // and y pointing up: 1 is top left at (24, 76), 9 bottom right at (76, 24).
    const engine::Vec2 middle{50, 50};
    EXPECT_EQ(cell->markLabel(1)->position(), (engine::Vec2{middle.x - 26, middle.y + 26}));
    EXPECT_EQ(cell->markLabel(5)->position(), middle);
    EXPECT_EQ(cell->markLabel(9)->position(), (engine::Vec2{middle.x + 26, middle.y - 26}));
    EXPECT_EQ(cell->markLabel(9)->color(), SDCell::kMark);
    // The same mark pressed twice is taken off again; the erase button then removes the remaining
    // two with one press.
    tapPad(g, 5);
    EXPECT_EQ(cell->markLabel(5), nullptr);
    tapFrame("sd_clearItem_n.png");
    EXPECT_EQ(cell->markLabel(1), nullptr);
    EXPECT_EQ(cell->markLabel(9), nullptr);
    // Back to digits before the repeated digit is tried, since a mark would not repeat anything.
    tapNode(pen);
    EXPECT_EQ(g->padCell(3)->valueLabel()->color(), SDCell::kPlayerDigit);

    // A repeated digit: markers on both, the player's digit red.
    for (int r = 0; r < 9; ++r) {
        // Looks for a digit elsewhere in the cell's column, skipping the cell itself. One repeat
        // is enough, hence the break.
        if (r == e.r || g->play().cell(e.c, r).value == 0) continue;
        tapPad(g, g->play().cell(e.c, r).value);
        EXPECT_TRUE(cell->conflictMarker()->isVisible());
        EXPECT_TRUE(g->boardCell(e.c, r)->conflictMarker()->isVisible());
        EXPECT_EQ(cell->valueLabel()->color(), SDCell::kRepeatedDigit);
        break;
    }
}

// The hint spends two coins; without them it asks for an ad, whose reward adds 15 to the
// model and, while the play screen runs, to its label; after the screen has gone, to the
// model alone.
// A large coin count shrinks to the room between the coin and the plus of the store button.
TEST_F(SDScreens, ALargeCoinCountStaysBetweenTheCoinAndThePlus) {
    model().sdCoins = 15;
    SDGame* g = start(0);
    EXPECT_FLOAT_EQ(g->coinLabel()->scale(), 1.0f);
    // The argument is an amount to add, not a new balance: 15 + 99984 = 99999.
    SDGame::updateCoins(99999 - 15);
    EXPECT_EQ(textOf(g->coinLabel()), "99999");
    const engine::Rect coins = h().worldBox(g->coinLabel());
    const engine::Rect store = h().worldBox(h().findByFrameName("sd_storeItem.png"));
    // The coin is drawn over the left 83 units of the button, the plus from 184 on.
    EXPECT_GE(coins.minX(), store.minX() + 83 * store.size.width / 260);
    // 83 and 184 are measured on a button 260 wide, so they are scaled to its width in the world.
    // On a button 130 wide the text would have to lie between 41.5 and 92.
    EXPECT_LE(coins.maxX(), store.minX() + 184 * store.size.width / 260);
}

TEST_F(SDScreens, TheHintSpendsCoinsAndARewardBringsFifteen) {
    // Exactly the price of one hint, so the first press fills a cell and the second has to ask for
    // an ad.
    model().sdCoins = 2;
    SDGame* g = start(0);
    const At e = firstEmpty(g);
    tapCell(g, e.c, e.r);
    tapFrame("sd_hintItem_n.png");
    EXPECT_EQ(model().sdCoins, 0);
    EXPECT_EQ(textOf(g->coinLabel()), "0");
    SDCell* cell = g->boardCell(e.c, e.r);
    EXPECT_EQ(textOf(cell->valueLabel()), std::to_string(g->play().cell(e.c, e.r).answer));
    EXPECT_EQ(cell->valueLabel()->color(), SDCell::kGivenDigit);
    EXPECT_FALSE(g->play().hasSelection());

    // The hinted cell now holds its digit, so this finds a different one. It has to be tapped
    // because the hint cleared the selection.
    const At other = firstEmpty(g);
    tapCell(g, other.c, other.r);
    h().host().clearCalls();
    tapFrame("sd_hintItem_n.png");
    EXPECT_EQ(hostCalls("showRewarded"), 1u);
    EXPECT_EQ(g->play().cell(other.c, other.r).value, 0);
    h().deliverReward();
    h().step();
    EXPECT_EQ(model().sdCoins, 15);
    EXPECT_EQ(textOf(g->coinLabel()), "15");
    // The store button asks for an ad whatever the balance is. Its reward is still outstanding
    // when the screen is replaced below, and takes the model from 15 to 30.
    tapFrame("sd_storeItem.png");
    EXPECT_EQ(hostCalls("showRewarded"), 2u);

    h().runScreen(engine::Screen::create());
    h().step(2);
    h().deliverReward();
    h().step();
    EXPECT_EQ(model().sdCoins, 30);
    g = start(0);
    EXPECT_EQ(textOf(g->coinLabel()), "30");
}

TEST_F(SDScreens, SolvingTheBoardStoresTheBestTimeAndOpensTheCompletedPanel) {
    SDGame* g = start(0);
    // The extra 0.05 s, three frames, puts the fifth tick clearly behind the reading of the clock.
    h().advance(5.05);
    EXPECT_EQ(textOf(g->clockLabel()), "00:00:05");
    h().host().clearCalls();
    solve(g);
    EXPECT_TRUE(g->play().solved());
    SDPop* pop = h().find<SDPop>();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->overlayMode, SDPop::kModeCompleted);
    // Read back instead of assumed to be 5, because every tap in solve() runs a frame and the
    // clock goes on meanwhile.
    const int seconds = g->play().elapsedSeconds();
    EXPECT_GE(seconds, 5);
    // The key ends in the level's index. The default of -1 cannot be mistaken for a stored time.
    EXPECT_EQ(run_.store().getInt("sdTimeKey0", -1), seconds);
    EXPECT_EQ(run_.store().getInt("sdLevel", -1), 1);
    EXPECT_EQ(model().sdLevel, 1);
    EXPECT_EQ(hostCalls("showInters"), 1u);
    const std::string time = sdClockText(seconds);
    EXPECT_NE(h().findByText("Time\n" + time), nullptr);
    EXPECT_NE(h().findByText("Best\n" + time), nullptr);
    EXPECT_FALSE(g->gameMenu()->isEnabled());
    h().advance(3);
    EXPECT_EQ(g->play().elapsedSeconds(), seconds);
    // Calls the handler directly, to show that the screen itself turns the touch down.
    EXPECT_FALSE(g->touchBegan(engine::Touch{0, {500, 1000}, {500, 1000}, {500, 1000}}));

    tapFrame("sd_nextItem.png");
    h().advance(0.6);
    ASSERT_NE(game(), nullptr);
    // The old pointer is only compared, not followed, since its screen has been replaced.
    EXPECT_NE(game(), g);
    EXPECT_EQ(game()->level(), 1);
    EXPECT_EQ(model().sdCurrLevel, 1);
}

TEST_F(SDScreens, ThePausePanelStopsPlayAndItsButtonsAct) {
    SDGame* g = start(0);
    h().advance(2.05);
    tapFrame("sd_pauseItem.png");
    SDPop* pop = h().find<SDPop>();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->overlayMode, SDPop::kModePause);
    h().advance(3);
    EXPECT_EQ(g->play().elapsedSeconds(), 2);
    EXPECT_FALSE(g->gameMenu()->isEnabled());
    EXPECT_FALSE(g->isInputEnabled());

    tapFrame("sd_markItem_on.png");
    EXPECT_FALSE(model().isSDMark);
    // Taken before the press that turns the sound off, so that the one click still heard can be
    // counted.
    const size_t plays = h().sounds().plays().size();
    tapFrame("sd_soundItem_on.png");
    EXPECT_FALSE(model().sound);
    EXPECT_EQ(h().sounds().plays().size(), plays + 1);  // the click of that press
    tapFrame("sd_soundItem_off.png");
    EXPECT_TRUE(model().sound);
    tapFrame("sd_closeItem.png");
    EXPECT_EQ(h().find<SDPop>(), nullptr);
    EXPECT_TRUE(g->isInputEnabled());
    h().advance(1.05);
    // The clock goes on from 2: the seconds spent under the panel were not added.
    EXPECT_EQ(g->play().elapsedSeconds(), 3);

    // Replay from the pause panel shows an interstitial; home raises the return count.
    tapFrame("sd_pauseItem.png");
    h().host().clearCalls();
    tapFrame("sd_replayItem.png");
    EXPECT_EQ(hostCalls("showInters"), 1u);
    h().advance(0.6);
    ASSERT_NE(game(), nullptr);
    EXPECT_NE(game(), g);
    // Read after the replay, so the difference checked below comes from the home button alone.
    const int count = model().returnCount;
    tapFrame("sd_pauseItem.png");
    tapFrame("sd_homeItem.png");
    h().step(2);
    EXPECT_EQ(model().returnCount, count + 1);
    EXPECT_NE(dynamic_cast<shell::MainScene*>(h().runningScreen()), nullptr);
}

// The list builds the rows around the highest open level at once, tints that level's row,
// opens with it in view, adds the rest after its slide, opens only open rows on a tap, never
// on a drag, and its back button gives play back.
TEST_F(SDScreens, TheLevelListOpensOpenLevelsOnly) {
    // Twenty rows on either side of level 30 are built first: 10 up to but not including 50, which
    // makes the 40 sprites counted below.
    model().sdLevel = 30;
    // 3725 s is 1 h, 2 min and 5 s. Row 28 is open without a time and shows dashes, while the
    // locked row 31 has no time label at all.
    model().sdTime[29] = 3725;
    SDGame* g = start(0);
    tapFrame("sd_selectItem.png");
    SDLevel* list = h().find<SDLevel>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->firstRow, 10);
    EXPECT_EQ(list->endRow, 50);
    EXPECT_EQ(h().findAll<SDSprite>().size(), 40u);
    EXPECT_EQ(list->row(30)->color(), (engine::Color{180, 180, 180}));
    EXPECT_EQ(list->row(29)->color(), (engine::Color{255, 255, 255}));
    EXPECT_EQ(textOf(list->row(29)->timeLabel()), "01:02:05");
    EXPECT_EQ(textOf(list->row(28)->timeLabel()), "--:--:--");
    EXPECT_EQ(list->row(31)->timeLabel(), nullptr);
    h().advance(0.5);
    EXPECT_EQ(h().findAll<SDSprite>().size(), 200u);
    EXPECT_FLOAT_EQ(list->position().x, 0);
    const engine::Rect view = list->scrollView()->worldClipRect();
    EXPECT_TRUE(view.contains(h().worldBox(list->row(30)).center()));

    tapNode(list->row(31));  // locked
    h().advance(0.6);
    EXPECT_EQ(game(), g);
    const engine::Vec2 from = h().worldBox(list->row(29)).center();
    // Starts on the open row that the tap below does open, so only the movement can be what keeps
    // it from opening here.
    h().touches().drag(from, {from.x, from.y + 60}, 6);
    h().advance(0.6);
    EXPECT_EQ(game(), g);
    tapNode(list->row(29));
    h().advance(0.6);
    ASSERT_NE(game(), nullptr);
    EXPECT_NE(game(), g);
    EXPECT_EQ(game()->level(), 29);

    g = game();
    tapFrame("sd_selectItem.png");
    h().advance(0.5);
    tapFrame("sd_back1.png");
    h().advance(0.3);
    EXPECT_EQ(h().find<SDLevel>(), nullptr);
    EXPECT_TRUE(g->isInputEnabled());
    EXPECT_TRUE(g->gameMenu()->isEnabled());
}

TEST_F(SDScreens, StoredLevelsOutOfRangeAreBroughtIntoRange) {
    // The highest open level may be 200, one past the last index 199, and then every level is
    // open. The level to play stops at 199.
    model().sdLevel = 999;
    SDGame* g = start(512);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->level(), 199);
    EXPECT_EQ(model().sdCurrLevel, 199);
    EXPECT_EQ(model().sdLevel, 200);
    g = start(-4);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->level(), 0);
}

// A resource root whose first map is malformed: the screen is refused with a log line, and the
// game list's button leaves the list running.
class SDBrokenMap : public SDScreens {
  protected:
    // Static because the base class needs the path before the fixture exists. The folder is a
    // static local, filled once and reused by later calls; everything but the maps is linked to
    // the built resources.
    static std::string brokenRoot() {
        static shelltest::TempFolder folder("sudoku-broken");
        const fs::path root = folder.path();
        if (!fs::exists(root / "sdMaps")) {
            for (const auto& entry : fs::directory_iterator(shelltest::builtResources()))
                if (entry.path().filename() != "sdMaps")
                    fs::create_directory_symlink(entry.path(), root / entry.path().filename());
            fs::create_directories(root / "sdMaps");
            std::string fault;
            auto map = tmx::loadTmx(shelltest::builtResources() + "/sdMaps/sd1.tmx", fault);
            tmx::TmxLayer* problem = const_cast<tmx::TmxLayer*>(map->layer("Problem"));
            // The two maps fail in different ways: sd1 is written as a proper map file but holds
            // 12, which is no sudoku digit, while sd2 breaks off inside its first tag.
            problem->ids[0] = 12;
            testsupport::writeFile(root / "sdMaps" / "sd1.tmx", tmx::writeTmx(*map));
            testsupport::writeFile(root / "sdMaps" / "sd2.tmx", "<map");
        }
        return root.string();
    }
    SDBrokenMap() : SDScreens(brokenRoot()) {}
};

TEST_F(SDBrokenMap, AMalformedMapIsRefusedAndThePlayerStaysWhereTheyWere) {
    engine::setLogCapture(true);
    // Emptied after the capture starts, so the counts below cover only the two attempts of this
    // test.
    engine::resetLog();
    model().sdCurrLevel = 0;
    EXPECT_EQ(SDGame::createScene(), nullptr);
    EXPECT_EQ(engine::countLogLines("sd1.tmx is refused", "game"), 1u);
    model().sdCurrLevel = 1;
    EXPECT_EQ(SDGame::createScene(), nullptr);
    EXPECT_EQ(engine::countLogLines("sd2.tmx", "game"), 1u);

    h().runScreen(shell::MainScene::createScene());
    h().step(2);
    const int requester = model().rewardedRequester;
    tapNode(h().findByTag(7));
    h().step(2);
    EXPECT_NE(dynamic_cast<shell::MainScene*>(h().runningScreen()), nullptr);
    EXPECT_EQ(model().rewardedRequester, requester);
    // The capture is a global setting and would otherwise stay on for the tests that follow.
    engine::setLogCapture(false);
}

// A cancelled touch on the play screen ends like a released one (over a pad key it enters the
// digit); on a level row it opens nothing.
TEST_F(SDScreens, ACancelledTouchEndsLikeAReleaseOnThePadAndOpensNoRow) {
    SDGame* g = start(0);
    const At e = firstEmpty(g);
    tapCell(g, e.c, e.r);
    const int answer = g->play().cell(e.c, e.r).answer;
    h().touches().down(0, h().worldBox(g->padCell(answer)).center());
    h().step();
    h().touches().cancel(0);
    h().step();
    EXPECT_EQ(g->play().cell(e.c, e.r).value, answer);

    // Makes row 4 an open one, so that the cancel and not a lock is what keeps it shut.
    model().sdLevel = 5;
    tapFrame("sd_selectItem.png");
    h().advance(0.5);
    SDLevel* list = h().find<SDLevel>();
    ASSERT_NE(list, nullptr);
    h().touches().down(0, h().worldBox(list->row(4)).center());
    h().step();
    h().touches().cancel(0);
    // As long as the wait after which a real tap on an open row has brought up a new screen.
    h().advance(0.6);
    EXPECT_EQ(game(), g);
    EXPECT_NE(h().find<SDLevel>(), nullptr);
}

// Translated formats are filled safely: a stray conversion stays as text, placeholders beyond
// the numbers given stay as they are, and the texts are cut within their buffers.
class SDOddStrings : public SDScreens {
  protected:
    // Built like the broken map root, but here only the language folder is replaced, so the maps
    // are the normal ones.
    static std::string oddRoot() {
        static shelltest::TempFolder folder("sudoku-strings");
        const fs::path root = folder.path();
        if (!fs::exists(root / "en.lproj")) {
            for (const auto& entry : fs::directory_iterator(shelltest::builtResources()))
                if (entry.path().filename() != "en.lproj")
                    fs::create_directory_symlink(entry.path(), root / entry.path().filename());
            testsupport::writeFile(
                root / "en.lproj" / "language.plist",
                shelltest::stringTable({{"sd_level", "%s level %d of %d"},
                                        {"sd_current", "%d:%d:%d:%d %n"},
                                        {"sd_best", "Best time of this level %.2d:%.2d:%.2d"},
                                        {"sd_win", "Won"},
                                        {"sd_pause", "Paused"},
                                        {"sd_select", "Levels"}}));
        }
        return root.string();
    }
    SDOddStrings() : SDScreens(oddRoot()) {}
};

TEST_F(SDOddStrings, TranslatedFormatsAreFilledSafely) {
    SDGame* g = start(0);
    ASSERT_NE(g, nullptr);
    // There is one number to fill in: the first %d takes it, the second stays, and %s is left as
    // text.
    EXPECT_EQ(textOf(g->levelLabel()), "%s level 1 of %d");
    // Two taps of a frame each per cell: even 81 cells would take 162 frames, under 3 s. The
    // seconds therefore keep a leading 0, which the shortened best time below depends on.
    solve(g);
    ASSERT_NE(h().find<SDPop>(), nullptr);
    int hours = 0, minutes = 0, seconds = 0;
    sdClockFields(g->play().elapsedSeconds(), hours, minutes, seconds);
    // Three numbers for four places, so the last %d stays, as does %n. The fields are not padded:
    // 2 s reads "0:0:2:%d %n".
    EXPECT_NE(h().findByText(std::to_string(hours) + ":" + std::to_string(minutes) + ":" +
                             std::to_string(seconds) + ":%d %n"),
              nullptr);
    // 31 bytes of the best time's text.
    EXPECT_NE(h().findByText("Best time of this level 00:00:0"), nullptr);
}

}  // namespace
}  // namespace sudoku
