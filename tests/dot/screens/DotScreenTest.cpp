// The dot-linking play screen, headless: built on the generated resources, driven by injected
// touches and 1/60-s frames, read back from the node tree, the model and the rules.

#include <gtest/gtest.h>

#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/system/Format.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "games/dot/DotBars.h"
#include "games/dot/DotGame.h"
#include "games/dot/DotMenu.h"
#include "games/dot/DotReward.h"
#include "games/dot/DotSet.h"
#include "games/dot/DotWindow.h"
#include "games/dot/rules/DotBot.h"
#include "shell/AppLauncher.h"
#include "shell/catalog/GameCatalog.h"
#include "tests/shell/ScreenFixture.h"

namespace dot {
namespace {

// The helpers turn board cells into finger positions: a cell leads to its piece, the piece to its
// world box, and the centre of that box to an injected touch. A test usually calls startLevel,
// then link and settle once per turn, and compares the nodes with what play() reports.
class DotScreens : public shelltest::ScreenFixture {
  protected:
    DotScreens() {
        model().sound = true;
        shell::installGameCatalog();
    }

    // createScene takes no level, so the model must hold it before the scene is made. The step
    // lets the runner bring the screen up. The result is null if another kind of screen is
    // running, hence the null check in the callers.
    DotGame* startLevel(int level) {
        model().dotCurrLevel = level;
        h().runScreen(DotGame::createScene());
        h().step();
        return game();
    }
    DotGame* game() { return dynamic_cast<DotGame*>(h().runningScreen()); }

    // A missing piece is reported with EXPECT, because gtest's ASSERT macros cannot be used in a
    // function that returns a value. The origin is returned so that the test carries on without
    // reading a null pointer.
    engine::Vec2 centre(DotGame* g, DotCell cell) {
        engine::Sprite* piece = g->pieceAt(cell.row, cell.col);
        EXPECT_NE(piece, nullptr);
        return piece ? h().worldBox(piece).center() : engine::Vec2{};
    }
    // Draws `cells` with one finger and lets the board settle.
    void link(DotGame* g, const std::vector<DotCell>& cells) {
        // The positions are collected before the first touch, while the pieces are at rest.
        // `cells` must not be empty, since front() and back() are read. One cell gives a press and
        // a release on the same spot. The call returns one frame after the release, with a cleared
        // board still moving, so callers that need it at rest call settle().
        std::vector<engine::Vec2> points;
        for (const DotCell& cell : cells) points.push_back(centre(g, cell));
        h().touches().down(0, points.front());
        h().step();
        for (size_t i = 1; i < points.size(); ++i) {
            h().touches().move(0, points[i]);
            h().step();
        }
        h().touches().up(0, points.back());
        h().step();
    }
    // One second is 60 of the 1/60-s frames, enough for a turn's clearing and falling to end in
    // these tests.
    void settle() { h().advance(1.0); }
    // ASSERT_NE leaves just this helper on a null node. The calling test goes on, so a missed tap
    // shows up again in its later checks.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        h().touches().tap(h().worldBox(node).center());
    }
    // Any two neighbouring dots of one colour.
    static std::vector<DotCell> anyPair(const DotBoard& board) {
        // The scan goes row by row and tries the right neighbour before the lower one, so the same
        // board gives the same pair. In the last row and column it asks linkable about cells just
        // outside the board and relies on a refusal there.
        for (int r = 0; r < board.rows(); ++r)
            for (int c = 0; c < board.cols(); ++c) {
                if (board.linkable({r, c}, {r, c + 1})) return {{r, c}, {r, c + 1}};
                if (board.linkable({r, c}, {r + 1, c})) return {{r, c}, {r + 1, c}};
            }
        return {};
    }
};

TEST_F(DotScreens, ALinkClearsSpendsAMoveAndInputWaitsForTheBoardToSettle) {
    DotGame* g = startLevel(0);
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(g->acceptsInput());
    // Level 0's first column holds three blue dots under a red one.
    link(g, {{0, 0}, {1, 0}, {2, 0}});
    // Level 0 starts with 20 moves, and a link costs one move whatever its length: 20 - 1 = 19,
    // while the target's progress counts the three dots.
    EXPECT_EQ(g->play().movesLeft(), 19);
    EXPECT_EQ(g->play().targets()[0].progress, 3);
    // The rules have already booked the turn at this point. What input waits for is the pieces on
    // the screen.
    EXPECT_FALSE(g->acceptsInput());
    settle();
    EXPECT_TRUE(g->acceptsInput());
    // Every cell shows its piece, where the rules put it.
    const DotBoard& board = g->play().board();
    for (int r = 0; r < board.rows(); ++r)
        for (int c = 0; c < board.cols(); ++c) {
            engine::Sprite* piece = g->pieceAt(r, c);
            ASSERT_NE(piece, nullptr);
            // The tag mirrors the rules' code for the cell, so comparing tag and position shows
            // that the screen moved the same pieces as the model did.
            EXPECT_EQ(piece->tag(), board.code(r, c));
            EXPECT_EQ(piece->position(), g->cellCentre(r, c));
        }
    // A one-dot release spends nothing.
    const DotCell one{0, 0};
    link(g, {one});
    EXPECT_EQ(g->play().movesLeft(), 19);
    EXPECT_TRUE(g->acceptsInput());
}

TEST_F(DotScreens, AWonLevelShowsTheWindowOnceAndStoresStarsAndTheNextLevel) {
    DotGame* g = startLevel(0);
    ASSERT_NE(g, nullptr);
    // With 20 moves at the start, 40 turns is just a bound: it ends the loop if links stop
    // spending moves, and the state check below then fails.
    for (int turn = 0; turn < 40 && g->play().state() == DotState::Playing; ++turn) {
        const DotPath path = DotBot::choose(g->play());
        // The bot chooses from the rules, but link reads the pieces' places, so the two must
        // agree. That is why each turn settles before the next choice.
        link(g, path.cells());
        settle();
    }
    ASSERT_EQ(g->play().state(), DotState::Won);
    h().advance(4);
    int windows = 0;
    // Each child that is a DotWindow adds one. Counting them, instead of looking one up, also
    // catches a window that was opened twice.
    for (engine::Node* child : g->children()) windows += dynamic_cast<DotWindow*>(child) != nullptr;
    EXPECT_EQ(windows, 1);
    EXPECT_GE(model().dotStar[0], 1);
    // Levels count from 0, so winning level 0 opens index 1 and makes it the level in play, while
    // the stars stay under index 0.
    EXPECT_EQ(model().dotLevel, 1);
    EXPECT_EQ(model().dotCurrLevel, 1);
    EXPECT_FALSE(g->acceptsInput());
}

TEST_F(DotScreens, OnlyALostGameContinuesAndTheRewardKindIsResetAfterTheGrant) {
    DotGame* g = startLevel(0);
    ASSERT_NE(g, nullptr);
    // Two dots a move cannot reach 45 in 20 moves.
    model().dotRewardKind = kRewardContinue;
    DotGame::reward(1);  // not lost: nothing
    EXPECT_EQ(g->play().movesLeft(), 20);
    // The kind is cleared even though nothing was granted, so a refused continue cannot be paid by
    // a later report.
    EXPECT_EQ(model().dotRewardKind, 0);
    // Each pair spends one move, so the loop ends after 20 turns with at most 40 of the 45 dots
    // collected.
    while (g->play().state() == DotState::Playing) {
        link(g, anyPair(g->play().board()));
        settle();
    }
    ASSERT_EQ(g->play().state(), DotState::Over);
    h().advance(4);
    ASSERT_NE(g->childByName(DotGame::kOverWindowName), nullptr);
    // The refused call above cleared the kind, so it has to be set again before this grant.
    model().dotRewardKind = kRewardContinue;
    DotGame::reward(1);
    h().step();
    EXPECT_EQ(g->childByName(DotGame::kOverWindowName), nullptr);
    EXPECT_EQ(g->play().state(), DotState::Playing);
    // The lost game had no moves left, so the grant's ten are the whole count.
    EXPECT_EQ(g->play().movesLeft(), 10);
    EXPECT_TRUE(g->acceptsInput());
    EXPECT_FLOAT_EQ(g->pieceAt(0, 0)->scale(), DotGame::kDotScale);
    // A late second report pays nothing.
    DotGame::reward(1);
    EXPECT_EQ(g->play().movesLeft(), 10);
}

TEST_F(DotScreens, TheLowMovesShineFlashesItsFramesFromFiveMovesUntilAContinue) {
    DotGame* g = startLevel(0);
    ASSERT_NE(g, nullptr);
    DotBars* bars = g->bars();
    ASSERT_NE(bars, nullptr);
    const engine::Color normal = bars->movesLabel()->color();
    // The loop stops at six moves, after 14 pairs or at most 28 dots, so the level is still unwon
    // and the next link is the one that reaches five.
    while (g->play().movesLeft() > 6) {
        link(g, anyPair(g->play().board()));
        settle();
    }
    EXPECT_EQ(bars->warningShine(), nullptr);
    // The bar shows the fifth-last move when the board has settled, and the shine with it.
    link(g, anyPair(g->play().board()));
    // Stepping one frame at a time stops at the frame in which the shine appears, where settle()
    // could run past its first pictures. The limit of 120 frames is two seconds.
    for (int frame = 0; frame < 120 && !bars->warningShine(); ++frame) h().step();
    engine::Sprite* shine = bars->warningShine();
    ASSERT_NE(shine, nullptr);
    EXPECT_EQ(shine->parent(), bars->movesLabel());
    EXPECT_NE(bars->movesLabel()->color(), normal);
    // Frame by frame: the sixteen pictures in turn, the last held through the rest, then
    // the first again.
    std::vector<engine::SpriteFrame*> expected;
    // The pictures are compared by pointer, which works because the sprite and the test take their
    // frames from the same shared cache.
    for (int k = 1; k <= 16; ++k)
        expected.push_back(engine::SpriteFrameCache::instance().frame(
            engine::formatBounded(32, "dot_shine%d.png", k)));
    expected.push_back(expected.front());
    std::vector<engine::SpriteFrame*> shown{shine->frame()};
    // Counts the frames in which the sixteenth picture is repeated. When the first picture
    // returns, `shown` grows to 17 entries and the counting stops.
    int lastHeld = 0;
    for (int frame = 0; frame < 69; ++frame) {  // 1.15 s: one flash, its rest, the next start
        h().step();
        if (shine->frame() != shown.back())
            shown.push_back(shine->frame());
        else if (shown.size() == 16)
            ++lastHeld;
    }
    EXPECT_EQ(shown, expected);
    EXPECT_GE(lastHeld, 28);  // about 0.5 s at 60 frames a second
    settle();
    // Later moves keep the same shine; a continue's ten moves end it.
    while (g->play().state() == DotState::Playing) {
        link(g, anyPair(g->play().board()));
        settle();
        // The same pointer is expected after each turn, down to the last move, so the shine is
        // neither removed nor made anew as the count falls.
        EXPECT_EQ(bars->warningShine(), shine);
    }
    ASSERT_EQ(g->play().state(), DotState::Over);
    h().advance(4);
    model().dotRewardKind = kRewardContinue;
    DotGame::reward(1);
    h().step();
    // Ten moves lie above the limit of five, so the warning ends. The shine was a child of the
    // label, which must now have no children and its first colour back.
    EXPECT_EQ(bars->warningShine(), nullptr);
    EXPECT_EQ(bars->movesLabel()->color(), normal);
    EXPECT_EQ(bars->movesLabel()->childCount(), 0u);
}

TEST_F(DotScreens, ItemRewardsReachTheModelAndStoredLevelsOutsideTheTablesAreSafe) {
    model().dotErase = 0;
    model().dotRewardKind = kRewardErase;
    // No play screen has been started in this test yet, so the grant has to reach the model
    // without one.
    DotGame::reward(1);
    EXPECT_EQ(model().dotErase, 3);
    EXPECT_EQ(model().dotRewardKind, 0);

    // A level beyond the tables still gives a screen, but one that takes no input. A negative
    // level is instead brought up to 0, both on the screen and in the model.
    DotGame* past = startLevel(125);
    ASSERT_NE(past, nullptr);
    EXPECT_FALSE(past->acceptsInput());
    DotGame* below = startLevel(-3);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->levelNumber(), 0);
    EXPECT_EQ(model().dotCurrLevel, 0);
    EXPECT_TRUE(below->acceptsInput());
}

TEST_F(DotScreens, ItemsArmAndDisarmAndNoneSpendsAMove) {
    model().dotErase = 3;
    model().dotShuffle = 5;
    model().dotArrow = 1;
    DotGame* g = startLevel(24);
    ASSERT_NE(g, nullptr);
    auto press = [&](DotItem item) { tapNode(g->bars()->itemButton(item)); };
    press(DotItem::Erase);
    ASSERT_EQ(g->armedItem(), DotItem::Erase);
    press(DotItem::Arrow);  // arming another disarms the first
    ASSERT_EQ(g->armedItem(), DotItem::Arrow);
    press(DotItem::Arrow);  // the same again: disarmed, nothing spent
    EXPECT_FALSE(g->armedItem().has_value());
    EXPECT_EQ(model().dotArrow, 1);

    const int moves = g->play().movesLeft();
    press(DotItem::Erase);
    // The button merely arms the item. It is this tap on the board that uses it and takes the
    // count from 3 to 2.
    h().touches().tap(centre(g, {0, 0}));
    settle();
    EXPECT_EQ(model().dotErase, 2);
    EXPECT_EQ(g->play().movesLeft(), moves);
    EXPECT_FALSE(g->armedItem().has_value());
    EXPECT_EQ(g->bars()->itemCount(DotItem::Erase)->text(), "2");

    press(DotItem::Shuffle);
    h().touches().tap(centre(g, {0, 0}));
    settle();
    EXPECT_EQ(model().dotShuffle, 4);
    EXPECT_EQ(g->play().movesLeft(), moves);
    EXPECT_TRUE(g->acceptsInput());
}

// The y axis points up, and a target to the left gives -90, not 270. For (10, 10) the two
// distances are equal, which gives 45.
TEST(DotDarts, TheAngleIsDegreesClockwiseFromStraightUp) {
    const struct {
        engine::Vec2 to;
        float degrees;
    } cases[] = {{{0, 10}, 0}, {{10, 0}, 90}, {{0, -10}, 180}, {{-10, 0}, -90}, {{10, 10}, 45}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(DotGame::dotAngle({0, 0}, c.to), c.degrees);
}

TEST_F(DotScreens, TheArrowsTapSendsADartToEveryDotOfItsColourThatGrowsANewDot) {
    model().dotArrow = 1;
    DotGame* g = startLevel(24);
    ASSERT_NE(g, nullptr);
    tapNode(g->bars()->itemButton(DotItem::Arrow));
    ASSERT_EQ(g->armedItem(), DotItem::Arrow);
    const DotBoard& board = g->play().board();
    // A row of -1 means that no dot has been chosen yet. The first cell with a code from 1 to 5
    // becomes the tapped one, before its colour is compared, so it is among the targets too.
    DotCell tapped{-1, -1};
    std::vector<engine::Sprite*> targets;
    for (int r = 0; r < board.rows(); ++r)
        for (int c = 0; c < board.cols(); ++c)
            if (board.code(r, c) >= 1 && board.code(r, c) <= 5) {
                if (tapped.row < 0) tapped = {r, c};
                if (board.code(r, c) == board.code(tapped.row, tapped.col))
                    targets.push_back(g->pieceAt(r, c));
            }
    ASSERT_GE(tapped.row, 0);
    const engine::Vec2 from = g->pieceAt(tapped.row, tapped.col)->position();
    // The finger stays down while the darts are checked, which shows that they leave on the press
    // and not on the release.
    h().touches().down(0, centre(g, tapped));
    h().step();
    std::vector<engine::Node*> darts;
    for (engine::Node* child : g->children())
        if (child->name() == DotGame::kDartName) darts.push_back(child);
    ASSERT_EQ(darts.size(), targets.size());
    // Darts and targets are matched by index, so the darts must be added in the order of the scan
    // above, row by row. Both angles start from the tapped piece's own position, in the same
    // coordinates as the targets.
    for (size_t i = 0; i < darts.size(); ++i)
        EXPECT_FLOAT_EQ(darts[i]->rotation(), DotGame::dotAngle(from, targets[i]->position()));
    // Landed after 0.2 s: the darts are gone, each dot greyed with a new one growing inside.
    h().advance(0.25);
    EXPECT_EQ(g->childByName(DotGame::kDartName), nullptr);
    for (engine::Sprite* target : targets) {
        ASSERT_EQ(target->childCount(), 1u);
        EXPECT_LT(target->children().front()->scale(), 1.0f);
    }
    h().advance(0.5);
    // This is the last use of the target pointers. They must not be read after the colour has left
    // the board.
    for (engine::Sprite* target : targets) EXPECT_FLOAT_EQ(target->children().front()->scale(), 1);
    h().touches().up(0, centre(g, tapped));
    h().step();
    h().advance(2.5);  // the colour goes after its darts, then the board settles
    EXPECT_EQ(model().dotArrow, 0);
    EXPECT_TRUE(g->acceptsInput());
}

TEST_F(DotScreens, AnItemWithNoneLeftOffersATopUpThatTheFinishedAdPays) {
    model().dotErase = 0;
    DotGame* g = startLevel(14);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->bars()->itemCount(DotItem::Erase)->text(), "+");
    tapNode(g->bars()->itemButton(DotItem::Erase));
    h().advance(0.5);
    ASSERT_TRUE(g->isOfferOpen());
    EXPECT_FALSE(g->acceptsInput());
    // Opening the offer records what the ad will pay for. The later reward call gets no item and
    // depends on this value.
    EXPECT_EQ(model().dotRewardKind, kRewardErase);
    // Closing the offer changes no count and gives the board back.
    engine::Node* offer = nullptr;
    for (engine::Node* child : g->children())
        if (dynamic_cast<DotReward*>(child)) offer = child;
    ASSERT_NE(offer, nullptr);
    // The close button is tapped at the place read from its world box, so the panel has to be at
    // rest first.
    h().advance(0.5);  // the panel has dropped into place
    tapNode(h().findByTag(DotReward::kCloseTag, offer));
    h().step();
    EXPECT_FALSE(g->isOfferOpen());
    EXPECT_TRUE(g->acceptsInput());
    EXPECT_EQ(model().dotErase, 0);
    // The finished ad pays on the running screen.
    DotGame::reward(1);
    EXPECT_EQ(model().dotErase, 3);
    EXPECT_EQ(g->bars()->itemCount(DotItem::Erase)->text(), "3");
}

TEST_F(DotScreens, ClosingTheSettingsPanelNeverGivesInputBackToATurnStillSettling) {
    DotGame* g = startLevel(0);
    ASSERT_NE(g, nullptr);
    tapNode(g->bars()->settingsButton());
    ASSERT_TRUE(g->isPanelOpen());
    EXPECT_FALSE(g->acceptsInput());
    EXPECT_FALSE(model().isDotSetFromMenu);
    tapNode(g->bars()->settingsButton());
    EXPECT_FALSE(g->isPanelOpen());
    EXPECT_TRUE(g->acceptsInput());

    link(g, {{0, 0}, {1, 0}, {2, 0}});
    ASSERT_TRUE(g->isSettling());
    // Both calls fall between two frames, so the panel opens and closes with the turn still
    // settling. Closing it must not lift the wait that belongs to the turn.
    g->settingsPressed();
    g->settingsPressed();  // opened and closed while the board settles
    EXPECT_FALSE(g->acceptsInput());
    settle();
    EXPECT_TRUE(g->acceptsInput());
}

class DotMenuScreens : public DotScreens {
  protected:
    DotMenu* openList() {
        h().runScreen(DotMenu::createScene());
        h().step();
        return dynamic_cast<DotMenu*>(h().runningScreen());
    }
    engine::Vec2 buttonCentre(DotMenu* menu, int index) {
        return h().worldBox(menu->levelButton(index)).center();
    }
};

TEST_F(DotMenuScreens, OpenLevelsShowTheirStarsAndATapStartsTheLevelWhileLockedOnesRefuse) {
    // With dotLevel at 1, levels 0 and 1 are open and level 2 is the first locked one.
    model().dotLevel = 1;
    model().dotStar[0] = 2;
    model().isDotSetOpen = true;  // left over from an earlier list: cleared at set-up
    DotMenu* menu = openList();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(model().isDotSetOpen);
    EXPECT_EQ(menu->levelButton(0)->shownFrameName(), "dot_level1.png");
    EXPECT_EQ(menu->levelButton(1)->shownFrameName(), "dot_level1.png");
    EXPECT_EQ(menu->levelButton(2)->shownFrameName(), "dot_level2.png");
    EXPECT_EQ(menu->levelButton(0)->children().size(), 2u);  // the number and the stars
    EXPECT_EQ(menu->levelButton(1)->children().size(), 1u);
    EXPECT_EQ(menu->levelButton(0)->position(),
              engine::Vec2(menu->contentSize().width / 2 + 96, 264));
    EXPECT_EQ(menu->levelButton(13)->position(),
              engine::Vec2(menu->contentSize().width / 2 + 76, 2254));

    h().touches().tap(buttonCentre(menu, 2));  // locked
    h().advance(1);
    EXPECT_EQ(h().runningScreen(), menu);
    // A finger that moves more than 16 units is a scroll, not a tap.
    const engine::Vec2 at = buttonCentre(menu, 1);
    h().touches().down(0, at);
    h().step();
    // A move of 17 units is the smallest whole step past the limit of 16. The start point is kept
    // in `at`, so move and release are measured from the press.
    h().touches().move(0, {at.x + 17, at.y});
    h().step();
    h().touches().up(0, {at.x + 17, at.y});
    h().advance(1);
    EXPECT_EQ(h().runningScreen(), menu);
    h().touches().tap(buttonCentre(menu, 1));
    h().advance(1);
    DotGame* started = game();
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->levelNumber(), 1);
}

TEST_F(DotMenuScreens, TheSettingsPanelLocksTheLevelButtonsUntilItIsClosed) {
    DotMenu* menu = openList();
    ASSERT_NE(menu, nullptr);
    menu->menuSetCallback();
    h().advance(0.6);
    EXPECT_TRUE(model().isDotSetOpen);
    EXPECT_TRUE(model().isDotSetFromMenu);
    // Level 0 is open, so it is the panel that stops this tap. The same tap starts the game once
    // the panel is closed.
    h().touches().tap(buttonCentre(menu, 0));
    h().advance(1);
    EXPECT_EQ(h().runningScreen(), menu);
    menu->menuSetCallback();
    h().advance(0.5);
    EXPECT_FALSE(model().isDotSetOpen);
    h().touches().tap(buttonCentre(menu, 0));
    h().advance(1);
    EXPECT_NE(game(), nullptr);
}

TEST_F(DotMenuScreens, TheMapStartsAtItsBottomForTheFirstTenLevelsAndAPageHigherPerTenAfter) {
    struct Case {
        int level;
        float offset;
    };
    // Whole tens of the level count as pages: level 25 is on page 2, at 96 - 2 * 1536 = -2976, and
    // level 10 on page 1, at -1440. Levels 0 to 9 stay at 0, without the 96.
    for (const Case c : {Case{0, 0}, Case{9, 0}, Case{10, 96 - 1536}, Case{25, 96 - 2 * 1536}}) {
        // The level is set before the list is opened, and each case opens a new list, so the
        // offset is the one chosen at set-up.
        model().dotLevel = c.level;
        DotMenu* menu = openList();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->scrollView()->contentOffset().y, c.offset) << c.level;
    }
}

}  // namespace
}  // namespace dot
