// The path-joining screens, headless: built on the generated resources and maps, driven by
// injected touches and 1/60-s frames, read back from the node tree, the model, the settings
// store, the sounds and the host.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/ScrollView.h"
#include "games/path/PathGame.h"
#include "games/path/PathLevelScene.h"
#include "games/path/PathOver.h"
#include "games/path/PathSelectScene.h"
#include "shell/AdUser.h"
#include "shell/AppLauncher.h"
#include "shell/MainScene.h"
#include "shell/catalog/GameCatalog.h"
#include "tests/shell/ScreenFixture.h"
#include "tests/shell/ShellRun.h"
#include "tests/support/ProgramRun.h"
#include "tools/path_levels/PathSolver.h"

namespace path {
namespace {

// Runs the title, the level pages, the play screen and the result panel as a player would meet
// them. A test seeds the model, runs a screen, steps a frame so that its nodes can be found and
// touched, then sends touches and lets time pass for scene changes and delayed panels. Results are
// checked in several places at once, since a solve has to reach the board, the model and the
// stored keys alike. Boards are solved by rebuilding the map from the play screen's own cells and
// dragging along the exact solver's paths.
constexpr engine::Size kPhone{1080, 2340};

class PathScreens : public shelltest::ScreenFixture {
  protected:
    // Each test starts with no scene visited and no level open, so a test that needs an open level
    // sets pathLevel itself. The root is a parameter so that a derived fixture can supply other
    // maps.
    explicit PathScreens(const std::string& root = shelltest::builtResources())
        : ScreenFixture(kPhone, root) {
        model().sound = true;
        model().pathScene = -1;
        for (int32_t& level : model().pathLevel) level = -1;
        shell::installGameCatalog();
        shell::AdUser::listenForRewards();
    }

    // The choice goes into the model first, because createScene takes no arguments and reads it
    // from there. Integer division finds the group's first scene: 12 / 5 * 5 = 10. The result is
    // null if the play screen is not running, so callers assert on it.
    PathGame* start(int scene, int level) {
        model().pathCurrScene = scene;
        model().pathCurrLevel = level;
        model().pathFirstScene = scene / 5 * 5;
        h().runScreen(PathGame::createScene());
        h().step();
        return game();
    }
    // Null while another kind of screen runs, which is how tests tell whether a level has started.
    PathGame* game() { return dynamic_cast<PathGame*>(h().runningScreen()); }
    // A failed ASSERT leaves only this helper, not the test that called it. One frame handles the
    // tap; a change of scene needs more time, which the caller lets pass.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        h().touches().tap(h().worldBox(node).center());
        h().step();
    }
    // The cell is an index into the play screen's board, not a row-by-row map index; those go
    // through cellAtMap first.
    engine::Vec2 centreOf(PathGame* g, int cell) { return h().worldBox(g->board(cell)).center(); }

    // Draws the exact solver's solution, one drag per pair.
    void solve(PathGame* g) {
        const PathDraw& draw = g->draw();
        PathMap map;
        map.columns = draw.geometry().columns;
        map.rows = draw.geometry().rows;
        // Positions without a cell keep 0, which the solver takes as a hole.
        map.ids.assign(size_t(map.columns * map.rows), 0);
        for (const PathCell& cell : draw.cells())
            map.ids[size_t(cell.y * map.columns + cell.x)] = cell.boardType;
        PathSolution solution;
        ASSERT_EQ(solvePathMap(map, &solution), PathSolveResult::Solved);
        for (const std::vector<int>& cells : solution.paths) {
            // Turns the solver's index into a board cell: with 5 columns, index 7 is x 2, y 1.
            auto cellOf = [&](int i) { return draw.cellAtMap(i % map.columns, i / map.columns); };
            h().touches().down(0, centreOf(g, cellOf(cells.front())));
            h().step();
            // Every cell of the path gets its own move and frame, so the line follows the solver's
            // route rather than a straight cut between the endpoints.
            for (size_t k = 1; k < cells.size(); ++k) {
                h().touches().move(0, centreOf(g, cellOf(cells[k])));
                h().step();
            }
            h().touches().up(0, centreOf(g, cellOf(cells.back())));
            h().step();
        }
    }
    size_t hostCalls(const char* method) { return h().host().count("AdManage", method); }
};

TEST_F(PathScreens, TheTitleListsTheGroupsWithTheirCountsAndLeadsBack) {
    // Index 2 is the third group. Its total is 5 scenes of 30 levels, hence 17/150.
    model().pathDone[2] = 17;
    h().runScreen(PathSelectScene::createScene());
    h().step();
    EXPECT_NE(h().findByText("Path Joining"), nullptr);
    EXPECT_NE(h().findByText("17/150"), nullptr);
    EXPECT_NE(h().findByText("0/150"), nullptr);
    // The third group opens its pages: scenes 10 to 14, numbered 1 to 150 through the group.
    tapNode(h().findByText("6x6"));
    h().advance(0.3);
    auto* pages = dynamic_cast<PathLevelScene*>(h().runningScreen());
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(model().pathFirstScene, 10);
    // Layer 3 of this group is scene 13, whose first level is 3 * 30 + 1 = 91.
    EXPECT_EQ(pages->sceneLayers.at(3)->levelSprites.at(0)->numberLabel->text(), "91");
    EXPECT_EQ(model().pathScene, -1);  // no first-visit unlock outside the first group

    h().runScreen(PathSelectScene::createScene());
    h().step();
    // Taken before the tap, so that the check below measures this one return and not the model's
    // starting value.
    const int returns = model().returnCount;
    tapNode(h().findByFrameName("path_backItem.png"));
    h().step(2);
    EXPECT_NE(dynamic_cast<shell::MainScene*>(h().runningScreen()), nullptr);
    EXPECT_EQ(model().returnCount, returns + 1);
    EXPECT_EQ(h().sounds().plays().back().file, "path_back.mp3");
}

TEST_F(PathScreens, TheFirstVisitOpensLevelOneAndThePagerTurnsAndSnapsBack) {
    model().pathFirstScene = 0;
    model().pathPage[0] = 9;  // damaged: brought into range
    h().runScreen(PathLevelScene::createScene());
    h().step();
    auto* pages = dynamic_cast<PathLevelScene*>(h().runningScreen());
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(model().pathScene, 0);
    // The default of -2 tells a missing key from both a stored 0 and the closed value -1.
    EXPECT_EQ(run_.store().getInt("pathLevelKey0", -2), 0);
    EXPECT_EQ(pages->currentPage, 4);
    // This frame marks the next level to play. Only scene 0 has been opened, so it shows once over
    // all the pages.
    EXPECT_EQ(h().findAllByFrameName("path_level1.png").size(), 1u);

    const float width = engine::ScreenRunner::instance().visibleSize().width;
    // Neighbouring pages lie less than a screen width apart, so the resting offset is a multiple
    // of this step and not of the width.
    const float step = width - 200;
    EXPECT_FLOAT_EQ(pages->scrollView->contentOffset().x, -4 * step);
    // A swipe to the left on the last page stays on it; a short one snaps back.
    h().touches().drag({800, 1000}, {300, 1000}, 5);
    h().advance(0.4);
    EXPECT_EQ(pages->currentPage, 4);
    // A tenth of the width is under the 0.15 that turns a page, so the offset must come back to
    // the same place.
    h().touches().drag({600, 1000}, {600 + 0.1f * width, 1000}, 5);
    h().advance(0.4);
    EXPECT_EQ(pages->currentPage, 4);
    EXPECT_FLOAT_EQ(pages->scrollView->contentOffset().x, -4 * step);
    // 600 units to the right are well past the limit, but still turn back one page only.
    h().touches().drag({300, 1000}, {900, 1000}, 5);
    h().advance(0.4);
    EXPECT_EQ(pages->currentPage, 3);
    EXPECT_FLOAT_EQ(pages->scrollView->contentOffset().x, -3 * step);
    EXPECT_EQ(pages->pageDots[3]->opacity(), 255);
    EXPECT_EQ(pages->pageDots[4]->opacity(), 120);
}

TEST_F(PathScreens, ATapOnAnOpenLevelStartsItAndAMovedTapDoesNot) {
    model().pathFirstScene = 0;
    model().pathScene = 0;
    // Seeds one level of each look: level 0 solved in par (4 of 4), level 1 over par (9 against
    // 5), level 2 next to play and level 3 locked.
    model().pathLevel[0] = 2;
    model().pathStep[0] = 4;
    model().pathBest[0] = 4;
    model().pathStep[1] = 9;
    model().pathBest[1] = 5;
    h().runScreen(PathLevelScene::createScene());
    h().step();
    auto* pages = dynamic_cast<PathLevelScene*>(h().runningScreen());
    ASSERT_NE(pages, nullptr);
    PathSceneLayer* scene0 = pages->sceneLayers.at(0);
    EXPECT_EQ(scene0->levelSprites.at(0)->shownFrameName(), "path_level2.png");
    EXPECT_EQ(scene0->levelSprites.at(1)->shownFrameName(), "path_level3.png");
    EXPECT_EQ(scene0->levelSprites.at(2)->shownFrameName(), "path_level1.png");
    EXPECT_EQ(scene0->levelSprites.at(3)->shownFrameName(), "path_level4.png");
    // Moved more than 8 units: the pressed look is undone and nothing starts.
    const engine::Vec2 at = h().worldBox(scene0->levelSprites.at(2)).center();
    h().touches().down(0, at);
    h().step();
    EXPECT_EQ(scene0->levelSprites.at(2)->shownFrameName(), "path_level5.png");
    h().touches().move(0, {at.x, at.y + 20});
    h().step();
    EXPECT_EQ(scene0->levelSprites.at(2)->shownFrameName(), "path_level1.png");
    // The finger lifts at the place where it first touched, so a tap given up by moving must stay
    // given up even when the finger returns.
    h().touches().up(0, at);
    h().advance(0.4);
    EXPECT_EQ(h().runningScreen(), pages);
    // A locked level refuses; an open one starts.
    tapNode(scene0->levelSprites.at(3));
    h().advance(0.4);
    EXPECT_EQ(h().runningScreen(), pages);
    tapNode(scene0->levelSprites.at(2));
    h().advance(0.4);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->sceneIndex(), 0);
    EXPECT_EQ(game()->levelIndex(), 2);
}

TEST_F(PathScreens, SetUpStoresTheParAndShowsTheCounters) {
    // Set directly instead of through start(), so that the damaged scene reaches createScene just
    // as a stored value would.
    model().pathCurrScene = 99;  // damaged: the last scene is played
    model().pathCurrLevel = 3;
    h().runScreen(PathGame::createScene());
    h().step();
    PathGame* g = game();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->sceneIndex(), 44);
    EXPECT_EQ(g->draw().geometry().columns, 12);
    EXPECT_EQ(g->draw().geometry().rows, 14);
    const int par = g->draw().pairCount();
    // Levels are keyed by scene * 30 + level: 44 * 30 + 3 = 1323. The par is the number of pairs
    // on the board.
    EXPECT_EQ(run_.store().getInt("pathBestKey1323", -1), par);
    EXPECT_NE(h().findByText("Lines 0/" + std::to_string(par)), nullptr);
    EXPECT_NE(h().findByText("Steps 0"), nullptr);
    EXPECT_EQ(model().rewardedRequester, shell::kRequesterPath);
}

TEST_F(PathScreens, SolvingByHandRecordsTheStepsAndShowsThePanel) {
    model().pathLevel[0] = 0;
    PathGame* g = start(0, 0);
    ASSERT_NE(g, nullptr);
    // Drops the calls made while the screen was set up, so the count of showInters covers the
    // solve and its panel only.
    h().host().clearCalls();
    solve(g);
    EXPECT_TRUE(g->draw().isGameOver());
    EXPECT_EQ(h().sounds().plays().back().file, "path_win.mp3");
    EXPECT_FALSE(g->childByName("videoMenu")->isVisible());
    EXPECT_TRUE(g->starSprite()->isVisible());
    EXPECT_EQ(g->starSprite()->shownFrameName(), "path_star1.png");
    // solve() draws each pair with a single drag, so the steps equal the par, which earns the
    // first star frame and the full 64 points a pair.
    const int par = g->draw().pairCount();
    EXPECT_EQ(run_.store().getInt("pathStepKey0", -1), par);
    EXPECT_EQ(run_.store().getInt("pathLevelKey0", -1), 1);
    EXPECT_EQ(run_.store().getInt("pathDoneKey0", -1), 1);
    EXPECT_EQ(model().pathScore, 64 * par);
    // The solve is recorded at once, but the panel comes after a delay; both sides of that delay
    // are checked.
    EXPECT_EQ(h().find<PathOver>(), nullptr);
    h().advance(0.75);
    ASSERT_NE(h().find<PathOver>(), nullptr);
    EXPECT_NE(h().findByText("Perfect!"), nullptr);
    EXPECT_EQ(hostCalls("showInters"), 0u);  // the first panel of the run
    // The board takes no more touches.
    h().touches().down(0, centreOf(g, 0));
    h().step();
    EXPECT_EQ(g->draw().currentColor(), 0);
    h().touches().up(0, centreOf(g, 0));
    // Next: level 2 in a new play screen.
    tapNode(h().findByText("Next"));
    h().advance(0.4);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->levelIndex(), 1);
}

TEST_F(PathScreens, ARewardSolvesTheRunningLevelOnceAndOtherwiseOnlyMarksTheModel) {
    model().pathLevel[0] = 5;
    PathGame* g = start(0, 5);
    ASSERT_NE(g, nullptr);
    tapNode(h().findByFrameName("path_moveItem.png"));
    EXPECT_EQ(hostCalls("showRewarded"), 1u);
    h().deliverReward();
    h().step();
    EXPECT_TRUE(model().isPathSolvedByVideo);
    EXPECT_TRUE(g->draw().isGameOver());
    const int par = g->draw().pairCount();
    // A video solve is stored as one step over par, so it never counts as solved in par and gets
    // the second star frame.
    EXPECT_EQ(run_.store().getInt("pathStepKey5", -1), par + 1);
    EXPECT_EQ(g->starSprite()->shownFrameName(), "path_star2.png");
    h().advance(0.75);
    EXPECT_NE(h().findByText("Solved with a video"), nullptr);
    // Kept to show that the second report neither counts nor opens another panel.
    const int overs = model().pathOverCount;
    // A late second report on the solved screen changes the model only.
    PathGame::clearLevel();
    h().advance(0.75);
    EXPECT_EQ(model().pathOverCount, overs);
    EXPECT_EQ(h().findAll<PathOver>().size(), 1u);

    // After the screen is gone, only the flag is set.
    h().runScreen(engine::Screen::create());
    // The frames let the old play screen go before clearLevel, which is static and must cope with
    // no level running.
    h().step(2);
    // Cleared first, since the reward above has already set it and the check would otherwise pass
    // without the call.
    model().isPathSolvedByVideo = false;
    PathGame::clearLevel();
    EXPECT_TRUE(model().isPathSolvedByVideo);
    EXPECT_EQ(run_.store().getInt("pathStepKey6", 0), 0);
}

TEST_F(PathScreens, ACancelledDragJoinsLikeARelease) {
    model().pathLevel[0] = 0;
    PathGame* g = start(0, 0);
    ASSERT_NE(g, nullptr);
    const PathDraw& draw = g->draw();
    // Draw the first pair of the solver's solution, then cancel instead of releasing.
    PathMap map;
    map.columns = map.rows = 5;
    map.ids.assign(25, 0);
    for (const PathCell& cell : draw.cells()) map.ids[size_t(cell.y * 5 + cell.x)] = cell.boardType;
    PathSolution solution;
    ASSERT_EQ(solvePathMap(map, &solution), PathSolveResult::Solved);
    // One pair is enough: the board stays unsolved, so the line and step counts show the effect of
    // the cancel alone.
    const std::vector<int>& cells = solution.paths.front();
    const int colour = map.ids[size_t(cells.front())];
    h().touches().down(0, centreOf(g, draw.cellAtMap(cells[0] % 5, cells[0] / 5)));
    h().step();
    for (size_t k = 1; k < cells.size(); ++k) {
        h().touches().move(0, centreOf(g, draw.cellAtMap(cells[k] % 5, cells[k] / 5)));
        h().step();
    }
    h().touches().cancel(0);
    h().step();
    EXPECT_EQ(draw.lineCount(), 1);
    EXPECT_EQ(draw.stepCount(), 1);
    EXPECT_EQ(draw.currentColor(), 0);
    // A path of 6 cells has 5 links, and the last one has index 4: size - 1 for the count, size -
    // 2 for the index.
    EXPECT_EQ(draw.lineLast(colour), int(cells.size()) - 2);
    EXPECT_EQ(g->linkCount(colour), cells.size() - 1);
    EXPECT_FALSE(g->touchSprite()->isVisible());
}

// A resource root of the built resources but for two level maps: level 1 breaks the format
// (an id no colour has), level 2 is missing.
std::string brokenMapsRoot() {
    // Static, so the folder outlives each fixture that reads from it and is filled only once per
    // run.
    static testsupport::TempFolder folder("path_broken");
    namespace fs = std::filesystem;
    const fs::path root = folder / "root";
    if (!fs::exists(root)) {
        fs::create_directories(root / "pathMaps");
        // Everything except the maps is linked rather than copied, so nothing may be written
        // through this root outside pathMaps.
        for (const auto& entry : fs::directory_iterator(shelltest::builtResources()))
            if (entry.path().filename() != "pathMaps")
                fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        std::string map = testsupport::readFile(fs::path(shelltest::builtResources()) / "pathMaps" /
                                                "level_1_1.tmx");
        const size_t at = map.find("<data encoding=\"csv\">\n");
        // The marker, with its line break, is 22 characters long, so this replaces the first
        // character of the first id. Ids end at 16, so 99 is out of range.
        map.replace(at + 22, 1, "99");
        testsupport::writeFile(root / "pathMaps" / "level_1_1.tmx", map);
    }
    return root.string();
}

class PathBrokenMaps : public PathScreens {
  protected:
    // The argument is evaluated before the base is constructed, so the folder is complete by the
    // time the fixture receives its path.
    PathBrokenMaps() : PathScreens(brokenMapsRoot()) {}
};

TEST_F(PathBrokenMaps, AMapThatBreaksTheFormatOrIsMissingIsRefusedAndThePagesStay) {
    model().pathFirstScene = 0;
    model().pathScene = 0;
    // Opens both levels 0 and 1. A locked level would also leave the pages in place, and the test
    // would then prove nothing about the maps.
    model().pathLevel[0] = 1;
    h().runScreen(PathLevelScene::createScene());
    h().step();
    auto* pages = dynamic_cast<PathLevelScene*>(h().runningScreen());
    ASSERT_NE(pages, nullptr);
    for (int level : {0, 1}) {
        tapNode(pages->sceneLayers.at(0)->levelSprites.at(size_t(level)));
        h().advance(0.4);
        EXPECT_EQ(h().runningScreen(), pages) << level;
    }
    model().pathCurrLevel = 0;
    // The refusal is a null screen, so a caller must check the result before it replaces the
    // running one.
    EXPECT_EQ(PathGame::createScene(), nullptr);
}

}  // namespace
}  // namespace path
