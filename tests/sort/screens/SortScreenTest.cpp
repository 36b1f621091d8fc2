// The ball sort screen, headless: built on the generated resources, driven by injected
// touches and 1/60-s frames, read back from the node tree, the model, the sounds and the host.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/host/RecordingHost.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/sort/SortGame.h"
#include "games/sort/SortLayout.h"
#include "games/sort/SortWin.h"
#include "games/sort/rules/SortLevel.h"
#include "games/sort/rules/SortSolver.h"
#include "shell/AppLauncher.h"
#include "shell/MainScene.h"
#include "shell/PauseLayer.h"
#include "shell/catalog/GameCatalog.h"
#include "tests/shell/ScreenFixture.h"
#include "tests/shell/ShellRun.h"

namespace sort {
namespace {

constexpr engine::Size kPhone{1080, 2340};
constexpr engine::Size kShort{1080, 1920};

class SortScreens : public shelltest::ScreenFixture {
  protected:
    explicit SortScreens(bool shortScreen = false,
                         const std::string& root = shelltest::builtResources())
        : ScreenFixture(shortScreen ? kShort : kPhone, root,
                        shortScreen ? shell::kShortDesignSize : shell::kDesignSize) {
        model().isShortScreen = shortScreen;
        model().sound = true;
        // The pause overlay's replay makes the screen the game list's button opens.
        shell::installGameCatalog();
    }

    SortGame* startLevel(int level) {
        model().sortCurrLevel = level;
        h().runScreen(SortGame::createScene());
        h().step();
        return game();
    }
    SortGame* game() { return dynamic_cast<SortGame*>(h().runningScreen()); }

    engine::Vec2 boxCentre(SortGame* g, int box) {
        return h().worldBox(g->boxesPlaced().at(size_t(box))).center();
    }
    void tapBox(SortGame* g, int box) { h().touches().tap(boxCentre(g, box)); }
    // Lifts from `from`, drops onto `to`, and waits for the balls to land.
    void playMove(SortGame* g, SortMove move) {
        tapBox(g, move.from);
        tapBox(g, move.to);
        h().advance(0.8);
    }
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        h().touches().tap(h().worldBox(node).center());
    }
    void tapFrame(const char* frame) { tapNode(h().findByFrameName(frame)); }
    bool touchTaken(SortGame* g, engine::Vec2 p) {
        return g->touchBegan(engine::Touch{0, p, p, p});
    }

    // The colours the pictures show, box by box, and every ball resting on its place.
    void expectPicturesMatch(SortGame* g) {
        const SortBoard& board = g->play().board();
        for (int b = 0; b < board.boxCount(); ++b) {
            SCOPED_TRACE(testing::Message() << "box " << b << " of " << board);
            const std::vector<SortBall*>& balls = g->column(b);
            ASSERT_EQ(balls.size(), board.box(b).size());
            for (size_t k = 0; k < balls.size(); ++k) {
                EXPECT_EQ(balls[k]->ballColour, board.box(b)[k]);
                if (balls[k] == g->lifted()) {
                    EXPECT_EQ(balls[k]->position(), g->hoverPoint(b));
                } else {
                    EXPECT_EQ(balls[k]->position(), g->placePoint(b, int(k)));
                }
            }
        }
    }
};

// The first of the levels from 2 on whose start leads, in a few moves, to a board on which a
// legal move does what `wanted` asks: the level, those moves and that move.
struct Scenario {
    int level = 0;
    std::vector<SortMove> prefix;
    SortMove move;
};
std::optional<Scenario> findScenario(
    const std::function<bool(const SortBoard&, const SortMove&)>& wanted) {
    std::vector<SortMove> path;
    std::function<std::optional<Scenario>(SortBoard&, int)> search =
        [&](SortBoard& board, int depth) -> std::optional<Scenario> {
        for (const SortMove& move : board.legalMoves())
            if (wanted(board, move)) return Scenario{0, path, move};
        if (depth == 0) return std::nullopt;
        for (const SortMove& move : board.legalMoves()) {
            board.move(move.from, move.to);
            path.push_back(move);
            if (auto found = search(board, depth - 1)) return found;
            path.pop_back();
            board.undo(move);
        }
        return std::nullopt;
    };
    for (int level = 2; level < 20; ++level) {
        SortBoard board = sortLevelBoard(level);
        if (auto found = search(board, 2)) {
            found->level = level;
            return found;
        }
    }
    return std::nullopt;
}

// --- Layout -------------------------------------------------------------------------------

class SortLayoutTest : public SortScreens, public ::testing::WithParamInterface<bool> {
  protected:
    SortLayoutTest() : SortScreens(GetParam()) {}
};

// Every box count of the tables: one row up to five boxes, else (n + 1) / 2 above and the rest
// below, each row centred, the boxes apart and on screen under the bar, pictures at the scale
// of the count, and every ball of the table standing in its box, bottom first.
TEST_P(SortLayoutTest, EveryBoxCountStandsItsBoxesInCentredRowsWithTheBallsInside) {
    const bool shortScreen = GetParam();
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    for (int level : {0, 1, 2, 3, 5, 7, 12, 23, 26, 89, 96, 259}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        SortGame* g = startLevel(level);
        ASSERT_NE(g, nullptr);
        const int n = kBoxNumber[level];
        ASSERT_EQ(int(g->boxesPlaced().size()), n);
        EXPECT_EQ(g->levelLabel()->text(), "Level " + std::to_string(level + 1));
        const float scale = sortPieceScale(n, shortScreen);
        const engine::Rect bar = h().worldBox(h().findByFrameName("sort_pause_item.png"));

        std::map<float, std::vector<engine::Rect>> rows;  // by centre y
        for (int b = 0; b < n; ++b) {
            SortBox* box = g->boxesPlaced().at(size_t(b));
            EXPECT_EQ(box->boxIndex, b);
            EXPECT_FLOAT_EQ(box->scale(), scale);
            const engine::Rect r = h().worldBox(box);
            rows[r.midY()].push_back(r);
            EXPECT_GE(r.minX(), 0);
            EXPECT_LE(r.maxX(), visible.width);
            EXPECT_GE(r.minY(), 0);
            EXPECT_LT(r.maxY(), bar.minY());
            const SortBoard start = sortLevelBoard(level);
            ASSERT_EQ(g->column(b).size(), start.box(b).size());
            for (size_t k = 0; k < g->column(b).size(); ++k) {
                SortBall* ball = g->column(b)[k];
                EXPECT_EQ(ball->ballColour, start.box(b)[k]);
                EXPECT_FLOAT_EQ(ball->scale(), scale);
                const engine::Rect inside = h().worldBox(ball);
                EXPECT_FLOAT_EQ(inside.midX(), r.midX());
                EXPECT_GE(inside.minX(), r.minX());
                EXPECT_LE(inside.maxX(), r.maxX());
                EXPECT_GE(inside.minY(), r.minY());
                // The fourth ball may reach a few units above the rim on the fullest boards.
                EXPECT_LE(inside.maxY(), r.maxY() + 8);
                if (k > 0) {
                    EXPECT_GT(inside.midY(), h().worldBox(g->column(b)[k - 1]).midY());
                }
            }
        }
        EXPECT_EQ(model().sortBallSize, int(140 * scale));
        ASSERT_EQ(rows.size(), n <= 5 ? 1u : 2u);
        if (n > 5) {
            EXPECT_EQ(int(rows.rbegin()->second.size()), (n + 1) / 2);  // the upper row
        }
        engine::Rect previousRow{};
        for (auto& [y, boxes] : rows) {
            EXPECT_NEAR((boxes.front().minX() + boxes.back().maxX()) / 2, visible.width / 2, 0.01);
            for (size_t i = 1; i < boxes.size(); ++i) {
                EXPECT_LT(boxes[i - 1].maxX(), boxes[i].minX());
            }
            if (previousRow.size.height > 0) {
                EXPECT_LT(previousRow.maxY(), boxes.front().minY());
            }
            previousRow = boxes.front();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SortLayoutTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "short" : "phone"; });

// Level 0: two boxes side by side at the middle height, two balls of colour 1 in each.
TEST_F(SortScreens, TheFirstLevelShowsTwoBoxesOfTwoBallsSideBySide) {
    SortGame* g = startLevel(0);
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const float boxWidth = g->boxesPlaced().at(0)->contentSize().width;
    for (int b = 0; b < 2; ++b) {
        const engine::Vec2 at = g->boxesPlaced().at(size_t(b))->position();
        EXPECT_FLOAT_EQ(at.x, visible.width / 2 + (b == 0 ? -boxWidth : boxWidth));
        EXPECT_FLOAT_EQ(at.y, visible.height / 2);
        ASSERT_EQ(g->column(b).size(), 2u);
        for (SortBall* ball : g->column(b)) EXPECT_EQ(ball->ballColour, 1);
    }
    EXPECT_EQ(h().findAll<SortBall>().size(), 4u);
}

// A stored level outside the tables is played, and kept, as the nearest level they have (with
// a log line); every level of the tables, to the last, has its boxes.
TEST_F(SortScreens, LevelsOutsideTheTablesAreBroughtIntoRange) {
    struct Case {
        int stored, played, boxes;
        bool logged;
    } cases[] = {{-3, 0, 2, true},
                 {260, 260, 14, false},
                 {499, 499, 15, false},
                 {500, 499, 15, true},
                 {100000, 499, 15, true}};
    engine::setLogCapture(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored);
        engine::resetLog();
        SortGame* g = startLevel(c.stored);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->levelNumber(), c.played);
        EXPECT_EQ(model().sortCurrLevel, c.played);
        EXPECT_EQ(int(g->boxesPlaced().size()), c.boxes);
        EXPECT_EQ(g->levelLabel()->text(), "Level " + std::to_string(c.played + 1));
        EXPECT_EQ(engine::countLogLines("outside the tables", "game"), c.logged ? 1u : 0u);
        if (c.boxes > 0) continue;
        EXPECT_TRUE(h().findAll<SortBall>().empty());
        EXPECT_FALSE(touchTaken(g, {500, 1000}));
        h().touches().tap({500, 1000});
        h().advance(1);
        EXPECT_EQ(h().find<SortWin>(), nullptr);
        EXPECT_EQ(model().sortCurrLevel, c.played);
        tapFrame("sort_pause_item.png");
        EXPECT_NE(h().find<shell::PauseLayer>(), nullptr);
    }
    engine::setLogCapture(false);
}

// --- Touches and moves --------------------------------------------------------------------

// Level 2 starts [3 2 2 1] [3 2 3 3] [2 1 1 1] [] []. Taps on an empty box with nothing
// lifted are refused; a lifted ball hovers over its box, stays lifted on a tap beside every
// box, goes back when a box with another colour on top (or four mixed) is tapped while that
// box's top ball rises instead, and drops back on its own box.
TEST_F(SortScreens, TapsLiftSwitchAndDropBack) {
    SortGame* g = startLevel(2);
    EXPECT_FALSE(touchTaken(g, boxCentre(g, 3)));
    EXPECT_EQ(g->lifted(), nullptr);

    tapBox(g, 2);
    h().advance(0.2);
    SortBall* fromTwo = g->column(2).back();
    ASSERT_EQ(g->lifted(), fromTwo);
    EXPECT_EQ(fromTwo->position(), g->hoverPoint(2));
    EXPECT_EQ(fromTwo->zOrder(), SortGame::kLiftedZ);
    EXPECT_EQ(g->play().liftedRun(), 3);

    h().touches().tap({20, 20});
    h().advance(0.2);
    EXPECT_EQ(g->lifted(), fromTwo);

    h().sounds().clearCalls();
    tapBox(g, 0);  // four mixed balls
    h().advance(0.4);
    SortBall* fromZero = g->column(0).back();
    EXPECT_EQ(g->lifted(), fromZero);
    EXPECT_EQ(fromZero->position(), g->hoverPoint(0));
    EXPECT_EQ(fromTwo->position(), g->placePoint(2, 3));
    EXPECT_EQ(fromTwo->zOrder(), SortGame::kLandedZ);
    EXPECT_EQ(played(), std::vector<std::string>{"sort_drop.mp3"});

    tapBox(g, 1);  // a 3 on top of box 1, a 1 lifted
    h().advance(0.4);
    EXPECT_EQ(g->lifted(), g->column(1).back());
    EXPECT_EQ(g->play().liftedRun(), 2);
    EXPECT_EQ(fromZero->position(), g->placePoint(0, 3));

    tapBox(g, 1);
    h().advance(0.4);
    EXPECT_EQ(g->lifted(), nullptr);
    EXPECT_EQ(g->play().board(), sortLevelBoard(2));
    EXPECT_TRUE(g->play().history().empty());
    EXPECT_EQ(timesPlayed("sort_done.mp3"), 0u);
    expectPicturesMatch(g);
}

// A run onto an empty box moves whole, one ball after another; while it flies taps and undo
// are refused. The ball that finishes a box sounds and sparkles the box; a finished box takes
// no touch, with or without a lifted ball.
TEST_F(SortScreens, AWholeRunMovesOntoAnEmptyBoxAndAFinishedBoxIsInert) {
    SortGame* g = startLevel(2);
    const std::vector<SortBall*> run(g->column(2).end() - 3, g->column(2).end());
    h().sounds().clearCalls();
    tapBox(g, 2);
    tapBox(g, 3);
    EXPECT_TRUE(g->moving());
    EXPECT_FALSE(touchTaken(g, boxCentre(g, 0)));
    tapFrame("sort_undo_item.png");
    EXPECT_EQ(g->undoCount(), 5);
    // The pictures' columns follow ball by ball, as each ball sets off.
    h().advance(0.05);
    EXPECT_EQ(g->column(2).size(), 3u);
    EXPECT_EQ(g->column(3).size(), 1u);
    h().advance(0.8);
    EXPECT_FALSE(g->moving());
    ASSERT_EQ(g->column(3).size(), 3u);
    EXPECT_EQ(g->column(2).size(), 1u);
    // The top ball of the run went first and lies at the bottom now.
    EXPECT_EQ(g->column(3)[0], run[2]);
    EXPECT_EQ(g->column(3)[2], run[0]);
    expectPicturesMatch(g);
    EXPECT_EQ(timesPlayed("sort_drop.mp3"), 3u);
    EXPECT_EQ(timesPlayed("sort_done.mp3"), 0u);

    // Box 0's top 1 finishes box 3.
    playMove(g, {0, 3, 1});
    EXPECT_TRUE(g->isBoxDone(3));
    EXPECT_EQ(timesPlayed("sort_done.mp3"), 1u);
    EXPECT_EQ(played().back(), "sort_done.mp3");
    EXPECT_EQ(h().findByFrameName("sort_done20.png"), nullptr);  // the one-second sparkle is over
    EXPECT_FALSE(touchTaken(g, boxCentre(g, 3)));
    tapBox(g, 0);
    ASSERT_NE(g->lifted(), nullptr);
    EXPECT_FALSE(touchTaken(g, boxCentre(g, 3)));
    EXPECT_NE(g->lifted(), nullptr);
}

// The sparkle: twenty frames at 0.05 s over the finished box, at order 999, then gone.
TEST_F(SortScreens, TheFinishSparkleRunsItsFramesOverTheBoxAndGoes) {
    SortGame* g = startLevel(2);
    playMove(g, {2, 3, 3});
    tapBox(g, 0);
    tapBox(g, 3);
    h().advance(0.3);  // the ball has landed
    engine::Node* sparkle = nullptr;
    for (engine::Sprite* s : h().findAll<engine::Sprite>())
        if (s->zOrder() == SortGame::kEffectZ) sparkle = s;
    ASSERT_NE(sparkle, nullptr);
    const engine::Vec2 box = g->boxesPlaced().at(3)->position();
    EXPECT_EQ(sparkle->position(),
              (engine::Vec2{box.x + 4, box.y + 512 - 2.0f * float(model().sortBallSize)}));
    h().advance(1.1);
    for (engine::Sprite* s : h().findAll<engine::Sprite>())
        EXPECT_NE(s->zOrder(), SortGame::kEffectZ);
}

// A run longer than the room left on a box of its colour moves only as many balls as fit,
// the top ones; undo puts back exactly those.
TEST_F(SortScreens, ARunMovesOnlyAsManyBallsAsFitAndUndoPutsThoseBack) {
    const auto scenario = findScenario([](const SortBoard& board, const SortMove& move) {
        return !board.box(move.to).empty() && move.count < board.topRun(move.from);
    });
    ASSERT_TRUE(scenario);
    SortGame* g = startLevel(scenario->level);
    for (const SortMove& move : scenario->prefix) playMove(g, move);
    const SortBoard before = g->play().board();
    const std::vector<SortBall*> source = g->column(scenario->move.from);
    const int run = before.topRun(scenario->move.from);
    const int room = 4 - int(before.box(scenario->move.to).size());
    ASSERT_LT(room, run);

    h().sounds().clearCalls();
    playMove(g, scenario->move);
    EXPECT_EQ(g->play().history().back(), (SortMove{scenario->move.from, scenario->move.to, room}));
    EXPECT_EQ(g->column(scenario->move.from).size(), source.size() - size_t(room));
    EXPECT_EQ(g->column(scenario->move.to).back(), source[source.size() - size_t(room)]);
    EXPECT_EQ(timesPlayed("sort_drop.mp3"), size_t(room));
    expectPicturesMatch(g);

    tapFrame("sort_undo_item.png");
    EXPECT_EQ(g->play().board(), before);
    EXPECT_EQ(g->column(scenario->move.from), source);
    EXPECT_EQ(g->undoCount(), 4);
    EXPECT_EQ(g->undoCountLabel()->text(), "4");
    expectPicturesMatch(g);
}

// --- Undo ---------------------------------------------------------------------------------

// Undo does nothing (and is silent) without a move; five times a level it takes back exactly
// the last move; a lifted ball is put back first.
TEST_F(SortScreens, UndoTakesBackTheLastMoveAtMostFiveTimes) {
    SortGame* g = startLevel(2);
    h().sounds().clearCalls();
    tapFrame("sort_undo_item.png");
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(g->undoCount(), 5);

    // One ball back and forth between the two empty boxes, after a first move.
    playMove(g, {0, 3, 1});
    const SortBoard afterFirst = g->play().board();
    for (int i = 0; i < 5; ++i) playMove(g, i % 2 == 0 ? SortMove{3, 4, 1} : SortMove{4, 3, 1});
    h().sounds().clearCalls();
    for (int i = 0; i < 5; ++i) tapFrame("sort_undo_item.png");
    EXPECT_EQ(g->play().board(), afterFirst);
    EXPECT_EQ(g->undoCount(), 0);
    EXPECT_EQ(g->undoCountLabel()->text(), "0");
    EXPECT_EQ(timesPlayed("item2.mp3"), 5u);
    tapFrame("sort_undo_item.png");
    EXPECT_EQ(g->play().board(), afterFirst);
    EXPECT_EQ(timesPlayed("item2.mp3"), 5u);
    expectPicturesMatch(g);

    // A new screen of the level has five again; a lifted ball goes back before the undo.
    g = startLevel(2);
    playMove(g, {2, 3, 3});
    tapBox(g, 1);
    h().advance(0.05);  // still rising
    ASSERT_NE(g->lifted(), nullptr);
    tapFrame("sort_undo_item.png");
    EXPECT_EQ(g->lifted(), nullptr);
    EXPECT_EQ(g->play().board(), sortLevelBoard(2));
    h().advance(0.5);
    expectPicturesMatch(g);
}

// No running animation leaves a ball drawn where the board does not have it: an undo while
// the last ball of a move still hops, a new lift while a ball drops back, an undo just after
// a lift. Undo waits while a ball drops back into its own box.
TEST_F(SortScreens, NoAnimationLeavesABallDrawnInABoxItIsNotIn) {
    SortGame* g = startLevel(2);
    // Undo the moment the move is over: its last ball is still hopping in box 3.
    tapBox(g, 2);
    tapBox(g, 3);
    while (g->moving()) h().step();
    ASSERT_GT(g->column(3).back()->runningActionCount(), 0u);
    tapFrame("sort_undo_item.png");
    EXPECT_EQ(g->play().board(), sortLevelBoard(2));
    h().advance(0.5);
    expectPicturesMatch(g);

    // Lift, drop back, and lift again before the ball is down.
    tapBox(g, 0);
    h().advance(0.2);
    tapBox(g, 0);
    h().step();
    SortBall* ball = g->column(0).back();
    EXPECT_TRUE(ball->isDroppingBack);
    // Undo waits for the drop back: nothing happens, nothing sounds.
    h().sounds().clearCalls();
    playMove(g, {2, 4, 3});
    tapBox(g, 0);
    h().advance(0.2);
    tapBox(g, 0);
    tapFrame("sort_undo_item.png");
    EXPECT_EQ(g->undoCount(), 4);
    EXPECT_EQ(timesPlayed("item2.mp3"), 0u);
    tapBox(g, 0);  // lifted again mid-drop
    h().advance(0.5);
    EXPECT_EQ(g->lifted(), g->column(0).back());
    expectPicturesMatch(g);
    tapFrame("sort_undo_item.png");
    EXPECT_EQ(g->undoCount(), 3);
    h().advance(0.5);
    EXPECT_EQ(g->play().board(), sortLevelBoard(2));
    expectPicturesMatch(g);
}

// --- Win ----------------------------------------------------------------------------------

// The finishing move's touch ends; 0.75 s later the overlay comes over the board with the
// win sound, the level moves on, the buttons and the board take nothing more. The next
// button fades (0.5 s) to the next level; every second win asks for an interstitial.
TEST_F(SortScreens, AWinShowsTheOverlayAdvancesTheLevelAndNextOpensIt) {
    model().sortWinCount = 0;
    SortGame* g = startLevel(0);
    tapBox(g, 0);
    tapBox(g, 1);
    EXPECT_TRUE(g->gameWin());
    h().advance(0.7);
    EXPECT_EQ(h().find<SortWin>(), nullptr);
    EXPECT_EQ(model().sortCurrLevel, 0);
    h().advance(0.1);
    SortWin* overlay = h().find<SortWin>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->zOrder(), SortGame::kWinZ);
    EXPECT_TRUE(g->won());
    EXPECT_EQ(model().sortCurrLevel, 1);
    EXPECT_EQ(model().sortWinCount, 1);
    EXPECT_EQ(played().back(), "num_won.mp3");
    EXPECT_EQ(h().host().count("AdManage", "showInters"), 0u);
    auto* menu = dynamic_cast<engine::ButtonMenu*>(g->childByTag(SortGame::kMenuTag));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_FALSE(touchTaken(g, boxCentre(g, 1)));
    ASSERT_NE(h().findByText("Next"), nullptr);
    EXPECT_TRUE(h().isShown(h().findByFrameName("sort_cup.png")));

    h().advance(0.5);
    tapFrame("sort_next_item.png");
    EXPECT_EQ(h().screenChanges().back().kind, engine::TransitionKind::Fade);
    EXPECT_DOUBLE_EQ(h().screenChanges().back().duration, 0.5);
    h().advance(0.6);
    g = game();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->levelNumber(), 1);
    EXPECT_EQ(g->undoCount(), 5);
    EXPECT_EQ(g->levelLabel()->text(), "Level 2");

    // Level 1 by the solver's moves: the second win of the run.
    const auto solution = solveSort(g->play().board());
    ASSERT_TRUE(solution.moves);
    for (const SortMove& move : *solution.moves) playMove(g, move);
    h().advance(0.8);
    ASSERT_NE(h().find<SortWin>(), nullptr);
    EXPECT_EQ(model().sortCurrLevel, 2);
    EXPECT_EQ(h().host().count("AdManage", "showInters"), 1u);
}

// The finishing touch need not end normally: held down, or cancelled by the platform, the
// solved board still brings the overlay and the next level.
TEST_F(SortScreens, ASolvedBoardIsWonWhenTheFinishingTouchNeverEnds) {
    for (bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "held");
        SortGame* g = startLevel(0);
        tapBox(g, 0);
        h().advance(1);  // the lift's own win test has come and gone
        h().touches().down(0, boxCentre(g, 1));
        h().step();
        if (cancelled) h().touches().cancel(0);
        h().advance(1.5);
        EXPECT_NE(h().find<SortWin>(), nullptr);
        EXPECT_EQ(model().sortCurrLevel, 1);
        if (!cancelled) h().touches().up(0, boxCentre(g, 1));
        h().advance(1);
        EXPECT_EQ(h().findAll<SortWin>().size(), 1u);
        EXPECT_EQ(model().sortCurrLevel, 1);
    }
}

// Winning the last given level moves on to a full board; winning the last level of the tables
// plays it again rather than leaving them.
TEST_F(SortScreens, WinningGoesOnPastTheGivenLevelsAndStaysAtTheLast) {
    for (const auto& [level, next] : {std::pair{259, 260}, std::pair{499, 499}}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        SortGame* g = startLevel(level);
        const auto solution = solveSort(g->play().board());
        ASSERT_TRUE(solution.moves);
        for (const SortMove& move : *solution.moves) playMove(g, move);
        h().advance(0.8);
        ASSERT_NE(h().find<SortWin>(), nullptr);
        EXPECT_EQ(model().sortCurrLevel, next);
        h().advance(0.5);
        tapFrame("sort_next_item.png");
        h().advance(0.6);
        g = game();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(int(g->boxesPlaced().size()), sortBoxCount(next));
        EXPECT_EQ(g->levelLabel()->text(), "Level " + std::to_string(next + 1));
    }
}

// --- Pause and the way in -----------------------------------------------------------------

// Pause: the shared overlay in mode 2 at order 999, the button sound, the paused flag and
// the menu disabled; the lifted ball stays lifted and the board takes no touch. Resume undoes
// both; replay fades to the same level and asks for an interstitial; back goes to the list.
TEST_F(SortScreens, ThePauseOverlayStopsTheBoardAndItsButtonsWork) {
    SortGame* g = startLevel(3);
    tapBox(g, 0);
    h().sounds().clearCalls();
    tapFrame("sort_pause_item.png");
    auto* pause = h().find<shell::PauseLayer>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->mode, shell::PauseLayer::kModeSort);
    EXPECT_EQ(pause->zOrder(), shell::PauseLayer::kZOrder);
    EXPECT_TRUE(model().isSortPaused);
    EXPECT_EQ(played(), std::vector<std::string>{"item2.mp3"});
    auto* menu = dynamic_cast<engine::ButtonMenu*>(g->childByTag(SortGame::kMenuTag));
    EXPECT_FALSE(menu->isEnabled());
    SortBall* lifted = g->lifted();
    ASSERT_NE(lifted, nullptr);
    EXPECT_FALSE(touchTaken(g, boxCentre(g, 1)));
    h().advance(0.7);  // the overlay has popped in
    EXPECT_EQ(g->lifted(), lifted);
    EXPECT_EQ(lifted->position(), g->hoverPoint(0));

    tapFrame("hex_resume_item.png");
    EXPECT_EQ(h().find<shell::PauseLayer>(), nullptr);
    EXPECT_FALSE(model().isSortPaused);
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(touchTaken(g, boxCentre(g, 0)));

    tapFrame("sort_pause_item.png");
    h().advance(0.7);
    tapFrame("hex_replay_item.png");
    EXPECT_EQ(h().screenChanges().back().kind, engine::TransitionKind::Fade);
    EXPECT_DOUBLE_EQ(h().screenChanges().back().duration, 0.5);
    EXPECT_EQ(h().host().count("AdManage", "showInters"), 1u);
    h().advance(0.6);
    SortGame* again = game();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, g);
    EXPECT_EQ(again->levelNumber(), 3);
    EXPECT_FALSE(model().isSortPaused);

    model().returnCount = 2;
    tapFrame("sort_pause_item.png");
    h().advance(0.7);
    tapFrame("hex_back_item.png");
    EXPECT_NE(dynamic_cast<shell::MainScene*>(h().runningScreen()), nullptr);
    EXPECT_EQ(model().returnCount, 3);
}

// The game list's fifth button opens the screen at once, on the stored level.
TEST_F(SortScreens, TheGameListsFifthButtonOpensTheScreen) {
    model().sortCurrLevel = 7;
    h().runScreen(shell::MainScene::createScene());
    h().step();
    engine::Node* button = nullptr;
    for (engine::ImageButton* item : h().findAll<engine::ImageButton>())
        if (item->tag() == shell::kTagSort) button = item;
    tapNode(button);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->levelNumber(), 7);
    EXPECT_EQ(h().screenChanges().back().kind, engine::TransitionKind::None);
}

// --- The level text -----------------------------------------------------------------------

// A string table whose level format holds other conversions than its one integer (or is far
// too long) still gives a harmless text: only the integer is filled, in at most 31 bytes.
struct LevelTextRoot {
    LevelTextRoot() {
        namespace fs = std::filesystem;
        for (const char* sub : {"fonts", "sounds", "sprite"})
            fs::create_directory_symlink(fs::path(shelltest::builtResources()) / sub,
                                         fs::path(folder.path()) / sub);
    }
    shelltest::TempFolder folder;
};

class SortLevelText : public LevelTextRoot, public SortScreens {
  protected:
    SortLevelText() : SortScreens(false, folder.path()) {}
};

TEST_F(SortLevelText, OnlyTheOneIntegerOfTheFormatIsFilledAndTheTextIsBounded) {
    std::string longFormat;
    for (int i = 0; i < 40; ++i) longFormat += "长";
    struct Case {
        std::string format, shown;
    } cases[] = {
        {"Level %d", "Level 8"},
        {"%s%n Level %d", "%s%n Level 8"},
        {"%d%d%d", "8%d%d"},
        {"Level %.2d", "Level 08"},
        {"100%% %d", "100% 8"},
        {longFormat + "%d", longFormat.substr(0, 30)},  // ten whole characters
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // A folder of its own each time, so the table is read anew.
        const std::string language = "case" + std::to_string(++n) + ".lproj";
        folder.write(language + "/language.plist",
                     shelltest::stringTable({{"sort_font", "lato_bold.ttf"},
                                             {"sort_level", c.format.c_str()},
                                             {"sort_next", "Next"}}));
        run_.files().setSearchFolders(shell::resourceFolders(language));
        SortGame* g = startLevel(7);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->levelLabel()->text(), c.shown);
    }
}

}  // namespace
}  // namespace sort
