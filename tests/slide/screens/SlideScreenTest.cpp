// The sliding puzzle's screens, headless: built on the generated resources, driven by injected
// touches and 1/60-s frames, read back from the node tree, the model, the sounds and the host.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/host/RecordingHost.h"
#include "engine/system/Random.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/slide/GameScene.h"
#include "games/slide/MenuScene.h"
#include "games/slide/NumBoard.h"
#include "games/slide/WinLayer.h"
#include "games/slide/rules/SlideSolver.h"
#include "shell/AppLauncher.h"
#include "shell/MainScene.h"
#include "shell/catalog/GameCatalog.h"
#include "tests/shell/ScreenFixture.h"
#include "tests/shell/ShellRun.h"

namespace slide {
namespace {

class SlideScreens : public shelltest::ScreenFixture {
  protected:
    explicit SlideScreens(engine::Size frame = {1080, 2340}) : ScreenFixture(frame) {
        model().sound = true;
    }

    GameScene* startGame(int size, uint64_t seed = 1) {
        engine::Random::instance().seedU32(seed);
        model().numberSize = size;
        h().runScreen(GameScene::createScene());
        h().step();
        return dynamic_cast<GameScene*>(h().runningScreen());
    }

    NumBoard* tileAt(GameScene* game, Cell cell) {
        for (size_t i = 0; i < game->tiles().size(); ++i) {
            NumBoard* tile = game->tiles().at(i);
            if (tile->column == cell.column && tile->row == cell.row &&
                tile->value != game->size() * game->size())
                return tile;
        }
        return nullptr;
    }

    // A tap on the tile at `cell`, then time for its slide to end.
    void tapCell(GameScene* game, Cell cell) {
        NumBoard* tile = tileAt(game, cell);
        ASSERT_NE(tile, nullptr) << cell;
        h().touches().tap(h().worldBox(tile).center());
        h().step(5);
    }

    void solveByTouch(GameScene* game) {
        const auto taps = solveSlide(game->play().board());
        ASSERT_TRUE(taps);
        for (Cell cell : *taps) tapCell(game, cell);
    }

    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        h().touches().tap(h().worldBox(node).center());
    }
    engine::MenuItem* soundButton() { return h().find<engine::ToggleButton>(); }

    std::string labelText(engine::Node* root) {
        auto* label = h().find<engine::TextLabel>(root);
        return label ? label->text() : "";
    }
};

// --- Layout -------------------------------------------------------------------------------

struct LayoutCase {
    engine::Size frame;
    const char* what;
};
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.what << " screen";
}

class SlideLayout : public SlideScreens, public ::testing::WithParamInterface<LayoutCase> {
  protected:
    SlideLayout() : SlideScreens(GetParam().frame) {}
};

// Every size fits its tiles into the board edge to edge, the board below the bars and inside
// the screen, on a phone screen and on a short one.
TEST_P(SlideLayout, EverySizeFitsItsBoardBelowTheBars) {
    for (int n = SlideBoard::kMinSize; n <= SlideBoard::kMaxSize; ++n) {
        SCOPED_TRACE(testing::Message() << n << " x " << n);
        GameScene* game = startGame(n);
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->tiles().size(), size_t(n * n));
        const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
        const engine::Rect board = h().worldBox(game->board());
        EXPECT_GE(board.minY(), 0);
        EXPECT_LE(board.maxX(), visible.width);
        EXPECT_LT(board.maxY(), h().worldBox(game->clockLabel()->parent()).minY());
        EXPECT_EQ(h().findByText(std::to_string(n) + " X " + std::to_string(n)) != nullptr, true);

        const engine::Size cell = game->tileOfValue(1)->contentSize();
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                NumBoard* tile = game->tiles().at(size_t(r * n + c));
                EXPECT_EQ(tile->column, c);
                EXPECT_EQ(tile->row, r);
                EXPECT_EQ(tile->value, game->play().board().valueAt({c, r}));
                EXPECT_EQ(tile->isVisible(), tile->value != n * n);
                const engine::Rect box = h().worldBox(tile);
                EXPECT_GE(box.minX(), board.minX());
                EXPECT_LE(box.maxX(), board.maxX());
                EXPECT_GE(box.minY(), board.minY());
                EXPECT_LE(box.maxY(), board.maxY());
                // Row 0 is the top row; neighbours touch.
                EXPECT_FLOAT_EQ(box.minX() - board.minX(),
                                (board.size.width - n * cell.width) / 2 + c * cell.width);
                EXPECT_FLOAT_EQ(board.maxY() - box.maxY(),
                                (board.size.height - n * cell.height) / 2 + r * cell.height);
                // Two digits for 10 and up, each inside the tile.
                EXPECT_EQ(tile->childCount(), tile->value >= 10 ? 2u : 1u) << tile->value;
                for (engine::Node* digit : tile->children()) {
                    const engine::Rect d = h().worldBox(digit);
                    EXPECT_GE(d.minX(), box.minX());
                    EXPECT_LE(d.maxX(), box.maxX());
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SlideLayout,
                         ::testing::Values(LayoutCase{{1080, 2340}, "phone"},
                                           LayoutCase{{1080, 1800}, "short"}),
                         [](const auto& info) { return std::string(info.param.what); });

// --- Touches on the board -----------------------------------------------------------------

// A tap k cells from the hole slides k tiles one cell each, with one move sound at half
// volume; the pictures follow within 0.1 s.
TEST_F(SlideScreens, ATapInTheHolesRowOrColumnSlidesTheWholeRunAsOneMove) {
    GameScene* game = startGame(8, 5);
    const Cell hole = game->play().board().hole();
    // The far end of the hole's row.
    const Cell far{hole.column < 4 ? 7 : 0, hole.row};
    const int k = std::abs(far.column - hole.column);
    std::vector<NumBoard*> run;
    std::vector<engine::Vec2> before;
    const int step = far.column > hole.column ? 1 : -1;
    for (int c = hole.column + step; c != far.column + step; c += step) {
        run.push_back(tileAt(game, {c, hole.row}));
        before.push_back(run.back()->position());
    }
    const float cell = game->tileOfValue(1)->contentSize().width;

    h().sounds().clearCalls();
    tapCell(game, far);

    EXPECT_EQ(game->play().board().hole(), far);
    for (size_t i = 0; i < run.size(); ++i) {
        EXPECT_EQ(run[i]->column, hole.column + step * int(i));
        EXPECT_FLOAT_EQ(run[i]->position().x, before[i].x - step * cell);
        EXPECT_FLOAT_EQ(run[i]->position().y, before[i].y);
    }
    ASSERT_EQ(h().sounds().plays().size(), 1u);
    const engine::AudioCall play = h().sounds().plays()[0];
    EXPECT_EQ(play.file, "num_move.mp3");
    const auto& calls = h().sounds().calls();
    const bool halfVolume = std::any_of(calls.begin(), calls.end(), [&](const auto& c) {
        return c.kind == engine::AudioCall::Kind::SetVolume && c.id == play.id && c.volume == 0.5f;
    });
    EXPECT_TRUE(halfVolume || play.volume == 0.5f);
    EXPECT_EQ(k, int(run.size()));
}

// Which touches the board takes: a tile out of line with the hole is taken but moves nothing
// and plays nothing; the hole and points off every tile are refused.
TEST_F(SlideScreens, TheBoardTakesTouchesOnTilesOnly) {
    GameScene* game = startGame(4, 3);
    const Cell hole = game->play().board().hole();
    const Cell diagonal{(hole.column + 1) % 4, (hole.row + 1) % 4};
    auto touchAt = [&](engine::Vec2 p) { return engine::Touch{0, p, p, p}; };
    const SlideBoard before = game->play().board();
    h().sounds().clearCalls();

    EXPECT_TRUE(game->touchBegan(touchAt(h().worldBox(tileAt(game, diagonal)).center())));
    EXPECT_EQ(game->play().board(), before);
    EXPECT_TRUE(h().sounds().plays().empty());

    NumBoard* holeTile = game->tileOfValue(16);
    EXPECT_FALSE(game->touchBegan(touchAt(h().worldBox(holeTile).center())));
    const engine::Rect board = h().worldBox(game->board());
    EXPECT_FALSE(game->touchBegan(touchAt({board.midX(), board.minY() - 40})));
    EXPECT_FALSE(game->touchBegan(touchAt({board.minX() + 4, board.minY() + 4})));
    EXPECT_EQ(game->play().board(), before);
}

// --- Clock, win and best time -------------------------------------------------------------

TEST_F(SlideScreens, TheClockCountsWholeSecondsFromZeroAtEverySetUp) {
    model().numberElapsed = 77;  // left by an earlier game
    GameScene* game = startGame(3);
    EXPECT_EQ(model().numberElapsed, 0);
    EXPECT_EQ(game->clockLabel()->text(), "00:00");
    h().advance(59);
    EXPECT_EQ(game->clockLabel()->text(), "00:59");
    h().advance(1);
    EXPECT_EQ(game->clockLabel()->text(), "01:00");
    EXPECT_EQ(game->elapsed(), 60);
    EXPECT_EQ(model().numberElapsed, 60);
}

// A win stops the clock, keeps the best time and, 0.25 s later, shows the overlay with the
// time and the best, plays the win sound and asks for an interstitial. The overlay sits under
// the menu, whose buttons stay in use; the board takes no more touches.
TEST_F(SlideScreens, AWinStopsTheClockKeepsTheBestAndShowsTheOverlay) {
    GameScene* game = startGame(3, 11);
    h().advance(2);
    solveByTouch(game);
    ASSERT_TRUE(game->isWon());
    const int time = game->elapsed();
    EXPECT_GE(time, 2);
    EXPECT_EQ(model().numberBest[0], time);
    EXPECT_EQ(model().numberElapsed, time);

    // tapCell stepped 5 frames after the winning touch ended.
    h().step(6);
    EXPECT_EQ(h().find<WinLayer>(), nullptr);
    h().step(5);
    WinLayer* overlay = h().find<WinLayer>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->parent(), game);
    EXPECT_LT(overlay->zOrder(), h().find<engine::ButtonMenu>()->zOrder());
    EXPECT_EQ(labelText(h().findByFrameName("nowTime.png")), formatClock(time));
    EXPECT_EQ(labelText(h().findByFrameName("bestTime.png")), formatClock(time));
    EXPECT_EQ(played().back(), "num_won.mp3");
    EXPECT_EQ(h().host().count("AdManage", "showInters"), 1u);

    h().advance(3);
    EXPECT_EQ(game->clockLabel()->text(), formatClock(time));
    EXPECT_EQ(game->elapsed(), time);
    const engine::Vec2 p = h().worldBox(game->tileOfValue(1)).center();
    EXPECT_FALSE(game->touchBegan(engine::Touch{0, p, p, p}));

    // Sound and replay above the overlay.
    tapNode(soundButton());
    EXPECT_FALSE(model().sound);
    tapNode(h().findByFrameName("replayItem.png"));
    auto* again = dynamic_cast<GameScene*>(h().runningScreen());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, game);
    EXPECT_EQ(again->size(), 3);
    EXPECT_FALSE(again->isWon());
    EXPECT_EQ(again->elapsed(), 0);
    EXPECT_EQ(h().screenChanges().back().kind, engine::TransitionKind::None);
}

// The best time per size: a first win stores its time, a faster one replaces it, a slower
// one keeps the old best (and the overlay shows that older, lower best).
TEST_F(SlideScreens, ASlowerWinKeepsTheOldBest) {
    struct Case {
        int before;
        bool replaced;
    } cases[] = {{0, true}, {10000, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "best before " << c.before);
        model().numberBest[1] = c.before;
        model().numberBest[0] = 5;  // another size is not touched
        GameScene* game = startGame(4, 21);
        h().advance(2);
        solveByTouch(game);
        ASSERT_TRUE(game->isWon());
        const int expected = c.replaced ? game->elapsed() : c.before;
        EXPECT_EQ(model().numberBest[1], expected);
        EXPECT_EQ(model().numberBest[0], 5);
        h().advance(0.3);
        EXPECT_EQ(labelText(h().findByFrameName("bestTime.png")), formatClock(expected));
    }
}

// With the sound off nothing is heard: moves, buttons and the win overlay stay silent, and
// the interstitial is still asked for. Switching the sound on is silent, off plays the click.
TEST_F(SlideScreens, WithTheSoundOffNothingPlays) {
    model().sound = false;
    GameScene* game = startGame(3, 11);
    EXPECT_EQ(dynamic_cast<engine::ToggleButton*>(soundButton())->selectedIndex(), 1);
    solveByTouch(game);
    h().advance(0.3);
    ASSERT_NE(h().find<WinLayer>(), nullptr);
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(h().host().count("AdManage", "showInters"), 1u);

    tapNode(soundButton());
    EXPECT_TRUE(model().sound);
    EXPECT_TRUE(played().empty());
    tapNode(soundButton());
    EXPECT_FALSE(model().sound);
    EXPECT_EQ(played(), std::vector<std::string>{"item1.mp3"});
}

// --- The size menu and the ways back ------------------------------------------------------

TEST_F(SlideScreens, EachSizeButtonOpensAPlayScreenOfItsSize) {
    for (int n = SlideBoard::kMinSize; n <= SlideBoard::kMaxSize; ++n) {
        SCOPED_TRACE(n);
        h().runScreen(MenuScene::createScene());
        h().step();
        ASSERT_NE(dynamic_cast<MenuScene*>(h().runningScreen()), nullptr);
        h().sounds().clearCalls();
        tapNode(h().findByFrameName("playItem" + std::to_string(n) + ".png"));
        auto* game = dynamic_cast<GameScene*>(h().runningScreen());
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->size(), n);
        EXPECT_EQ(model().numberSize, n);
        EXPECT_EQ(played(), std::vector<std::string>{"item1.mp3"});
        EXPECT_EQ(h().screenChanges().back().kind, engine::TransitionKind::None);
    }
}

// The game list's first button opens the size menu at once.
TEST_F(SlideScreens, TheGameListsFirstButtonOpensTheSizeMenu) {
    shell::installGameCatalog();
    h().runScreen(shell::MainScene::createScene());
    h().step();
    engine::Node* button = nullptr;
    for (engine::ImageButton* item : h().findAll<engine::ImageButton>())
        if (item->tag() == shell::kTagSliding) button = item;
    tapNode(button);
    EXPECT_NE(dynamic_cast<MenuScene*>(h().runningScreen()), nullptr);
    EXPECT_EQ(h().screenChanges().back().kind, engine::TransitionKind::None);
}

// Only the size menu's back raises the return counter; both lead to the game list.
TEST_F(SlideScreens, BothBackButtonsLeadToTheGameListAndOnlyTheMenusCounts) {
    model().returnCount = 4;
    startGame(5);
    tapNode(h().findByFrameName("backItem.png"));
    EXPECT_NE(dynamic_cast<shell::MainScene*>(h().runningScreen()), nullptr);
    EXPECT_EQ(model().returnCount, 4);

    h().runScreen(MenuScene::createScene());
    h().step();
    tapNode(h().findByFrameName("backItem.png"));
    EXPECT_NE(dynamic_cast<shell::MainScene*>(h().runningScreen()), nullptr);
    EXPECT_EQ(model().returnCount, 5);
}

}  // namespace
}  // namespace slide
