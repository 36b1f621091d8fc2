// The tile play screen's buttons, headless: the hint, undo and shuffle items each within its
// stored count, the reward offer when a count is used up, pause, and the rewarded ad of each
// kind, also when it arrives after the play screen has gone; and levels whose maps are
// refused.

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/base/Log.h"
#include "tests/tile/play/TilePlayFixture.h"

namespace tile::test {
namespace {

namespace fs = std::filesystem;

std::multiset<std::tuple<int, int, int>> occupiedCells(const TileGame* game) {
    std::multiset<std::tuple<int, int, int>> cells;
    for (const TileSprite* tile : game->boardSprites())
        cells.insert({tile->layer, tile->col, tile->row});
    return cells;
}

// A used-up item opens the reward offer for itself, recording what the ad will pay for.
TEST_F(TilePlayScreen, AnItemWithNoCountLeftOpensTheRewardOffer) {
    struct Case {
        int button;  // in the item menu: 1 hint, 2 undo, 3 shuffle
        int32_t shell::GameModel::*count;
        int rewardKind;
        int offeredItem;
    };
    const Case cases[] = {
        {1, &shell::GameModel::tileHint, kTileRewardHint, 2},
        {2, &shell::GameModel::tileUndo, kTileRewardUndo, 1},
        {3, &shell::GameModel::tileReset, kTileRewardShuffle, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button);
        model().*c.count = 0;
        TileGame* game = start(0, 3);
        ASSERT_NE(game, nullptr);
        h().sounds().clearCalls();
        tapNode(itemButton(game, c.button));
        h().step();
        ASSERT_NE(overlay(), nullptr);
        EXPECT_EQ(overlay()->overlayMode(), TileLayer::kModeReward);
        EXPECT_EQ(game->recordedRewardKind(), c.rewardKind);
        EXPECT_EQ(model().tileRewardItem, c.offeredItem);
        EXPECT_TRUE(model().isTileOverlayOpen);
        EXPECT_FALSE(game->itemMenu()->isEnabled());
        EXPECT_FALSE(game->videoMenu()->isEnabled());
        EXPECT_EQ(played(), std::vector<std::string>{"item2.mp3"});
        EXPECT_EQ(model().*c.count, 0);
        // Board touches are refused beneath it.
        tapTile(game->activeSprites().front());
        EXPECT_TRUE(game->play().tray().isEmpty());
        model().*c.count = 6;
    }
}

// A count of any length stays inside its round badge, at the start and after a change.
TEST_F(TilePlayScreen, ItemCountsOfEveryLengthStayInsideTheirBadges) {
    const auto inside = [](const engine::TextLabel* label) {
        const engine::Rect text = label->worldBox();
        const engine::Rect badge = label->parent()->worldBox();
        const float rim = badge.size.width * 4 / 64;  // the badge's white ring
        return text.minX() >= badge.minX() + rim && text.maxX() <= badge.maxX() - rim &&
               text.minY() >= badge.minY() && text.maxY() <= badge.maxY();
    };
    for (int count : {9, 10, 99, 100, 2147483647}) {
        SCOPED_TRACE(testing::Message() << "count " << count);
        model().tileHint = model().tileUndo = model().tileReset = count;
        TileGame* game = start(0, 3);
        ASSERT_NE(game, nullptr);
        for (const engine::TextLabel* label :
             {game->hintCountText(), game->undoCountText(), game->shuffleCountText()}) {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(textOf(label), std::to_string(count));
            EXPECT_TRUE(inside(label));
        }
    }
    model().tileHint = 100;
    TileGame* game = start(0, 3);
    tapNode(itemButton(game, 1));
    EXPECT_EQ(textOf(game->hintCountText()), "99");
    EXPECT_TRUE(inside(game->hintCountText()));
}

// Hint with one left: three tiles of the last board tile's kind fly in and clear silently,
// scoring 15; the badge shows "+".
TEST_F(TilePlayScreen, TheHintClearsAKindFromTheBoardAndSpendsOne) {
    model().tileHint = 1;
    TileGame* game = start(0, 3);
    ASSERT_NE(game, nullptr);
    const int before = game->play().board().tileTotal();
    const int kind = game->play().board().tile(game->play().board().boardTiles().back()).kind;
    h().sounds().clearCalls();
    tapNode(itemButton(game, 1));
    EXPECT_EQ(model().tileHint, 0);
    EXPECT_EQ(textOf(game->hintCountText()), "+");
    EXPECT_EQ(played(), std::vector<std::string>{"tile_hint.mp3"});
    EXPECT_EQ(game->play().board().boardTiles().size(), size_t(before - 3));
    EXPECT_TRUE(game->play().tray().isEmpty());
    EXPECT_EQ(game->play().score().score(), 15);
    EXPECT_EQ(textOf(game->scoreText()), "15");
    settle();
    int kept = 0;
    for (const TileSprite* tile : game->boardSprites()) kept += tile->kind == kind;
    EXPECT_EQ(kept % 3, 0);
}

// Undo: nothing to undo spends nothing; after a pick the tile flies back to its cell at the
// board's scale and order; a second press during that flight does nothing.
TEST_F(TilePlayScreen, UndoPutsTheLastPickedTileBackAndWaitsForItsFlight) {
    model().tileUndo = 2;
    TileGame* game = start(0, 3);
    ASSERT_NE(game, nullptr);
    h().sounds().clearCalls();
    tapNode(itemButton(game, 2));
    EXPECT_EQ(model().tileUndo, 2);
    EXPECT_TRUE(played().empty());

    TileSprite* a = game->activeSprites()[0];
    pick(game, a->id);
    TileSprite* b = nullptr;
    for (TileSprite* t : game->activeSprites())
        if (t->kind != a->kind) b = t;
    ASSERT_NE(b, nullptr);
    pick(game, b->id);
    settle();
    h().sounds().clearCalls();
    tapNode(itemButton(game, 2));
    EXPECT_EQ(model().tileUndo, 1);
    EXPECT_EQ(textOf(game->undoCountText()), "1");
    EXPECT_EQ(played(), std::vector<std::string>{"tile_undo.mp3"});
    EXPECT_TRUE(game->play().board().isOnBoard(b->id));
    // The second press comes while the tile still flies back.
    tapNode(itemButton(game, 2));
    EXPECT_EQ(model().tileUndo, 1);
    settle();
    EXPECT_TRUE(near(b->position(), b->boardPosition));
    EXPECT_FLOAT_EQ(b->scale(), game->boardScale());
    EXPECT_EQ(static_cast<engine::Node*>(b)->zOrder(), b->zOrder);
    EXPECT_TRUE(b->isActive);
    ASSERT_EQ(game->traySprites().size(), 1u);
    EXPECT_TRUE(near(a->position(), game->slotPosition(0)));
    // Now it takes the other one.
    tapNode(itemButton(game, 2));
    EXPECT_EQ(model().tileUndo, 0);
    EXPECT_EQ(textOf(game->undoCountText()), "+");
    EXPECT_TRUE(game->play().tray().isEmpty());
}

// Shuffle with one left: the tiles trade places over the same cells, the tray keeps its tile,
// the face-down tiles stay face down and no other turns.
TEST_F(TilePlayScreen, TheShuffleTradesPlacesOverTheSameCells) {
    model().tileReset = 1;
    TileGame* game = start(0, 14, 4);  // a level with face-down tiles
    ASSERT_NE(game, nullptr);
    pick(game, game->activeSprites()[0]->id);
    settle();
    const auto cells = occupiedCells(game);
    int hidden = 0;
    std::map<int, engine::Vec2> places;
    for (const TileSprite* t : game->boardSprites()) {
        hidden += t->isHidden;
        places[t->id] = t->boardPosition;
    }
    const TrayTile inTray = game->play().tray().slots()[0];
    h().sounds().clearCalls();
    tapNode(itemButton(game, 3));
    EXPECT_EQ(model().tileReset, 0);
    EXPECT_EQ(textOf(game->shuffleCountText()), "+");
    EXPECT_EQ(played(), std::vector<std::string>{"tile_shuffle.mp3"});
    settle();
    EXPECT_EQ(occupiedCells(game), cells);
    int hiddenAfter = 0, moved = 0;
    for (const TileSprite* t : game->boardSprites()) {
        hiddenAfter += t->isHidden;
        moved += !near(t->boardPosition, places[t->id]);
        EXPECT_TRUE(near(t->position(), t->boardPosition));
        EXPECT_EQ(t->isActive, game->play().board().isUncovered(t->id));
    }
    EXPECT_EQ(hiddenAfter, hidden);
    EXPECT_GT(moved, 0);
    ASSERT_EQ(game->play().tray().size(), 1);
    EXPECT_EQ(game->play().tray().slots()[0], inTray);
}

// Pause: an overlay at 999, the menus off and board touches refused; the clock runs on.
TEST_F(TilePlayScreen, PauseCoversTheGameWithoutStoppingItsClock) {
    TileGame* game = start(0, 3);
    ASSERT_NE(game, nullptr);
    h().sounds().clearCalls();
    tapNode(itemButton(game, 0));
    h().step();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->zOrder(), TileGame::kOverlayZ);
    EXPECT_TRUE(model().isTileOverlayOpen);
    EXPECT_FALSE(game->itemMenu()->isEnabled());
    EXPECT_EQ(played(), std::vector<std::string>{"item2.mp3"});
    const int elapsed = model().tileElapsed;
    h().advance(2.0);
    EXPECT_EQ(model().tileElapsed, elapsed + 2);
    tapTile(game->activeSprites().front());
    EXPECT_TRUE(game->play().tray().isEmpty());
}

// --- Rewards ----------------------------------------------------------------------------------

// Each kind pays its reward on the screen that asked (the amount is 3): the eighth slot
// (the video button then hidden), 3 undos, 5 hints, 3 shuffles, or one of each when nothing
// was asked for; the badges show the new counts.
TEST_F(TilePlayScreen, EachRewardKindPaysItsRewardOnTheRunningScreen) {
    struct Case {
        const char* what;
        int button;  // -1 nothing asked, 4 the video button, else the used-up item
        int undo, hint, reset, capacity;
    };
    const Case cases[] = {
        {"nothing asked", -1, 7, 7, 7, 7}, {"video", 4, 6, 6, 6, 8},   {"undo", 2, 3, 6, 6, 7},
        {"hint", 1, 6, 5, 6, 7},           {"shuffle", 3, 6, 6, 3, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model().tileUndo = model().tileHint = model().tileReset = 6;
        if (c.button == 1) model().tileHint = 0;
        if (c.button == 2) model().tileUndo = 0;
        if (c.button == 3) model().tileReset = 0;
        TileGame* game = start(0, 3);
        ASSERT_NE(game, nullptr);
        if (c.button == 4) {
            tapNode(videoButton(game));
            EXPECT_EQ(hostCalls("showRewarded"), 1u);
        } else if (c.button > 0) {
            tapNode(itemButton(game, c.button));
            h().step();
            // The offer's get button asks for the ad and closes the offer.
            overlay()->menuRewardedCallback(nullptr);
            h().step();
        }
        h().host().clearCalls();
        h().deliverReward();
        h().step();
        EXPECT_EQ(model().tileUndo, c.undo);
        EXPECT_EQ(model().tileHint, c.hint);
        EXPECT_EQ(model().tileReset, c.reset);
        EXPECT_EQ(game->trayCapacity(), c.capacity);
        EXPECT_EQ(game->videoMenu()->isVisible(), c.capacity == 7);
        EXPECT_EQ(textOf(game->undoCountText()), std::to_string(c.undo));
        EXPECT_EQ(textOf(game->hintCountText()), std::to_string(c.hint));
        EXPECT_EQ(textOf(game->shuffleCountText()), std::to_string(c.reset));
    }
}

// A reward that arrives after the screen that asked for it has gone still pays the item it
// was asked for into the model (once), and the eighth slot nowhere; a play screen running by
// then shows the new count. With no play screen and nothing asked, nothing changes.
TEST_F(TilePlayScreen, ARewardAfterTheScreenHasGonePaysTheAskedItemToTheModel) {
    model().tileHint = 0;
    TileGame* game = start(0, 3);
    tapNode(itemButton(game, 1));
    h().step();
    overlay()->menuRewardedCallback(nullptr);
    h().runScreen(engine::Screen::create());
    h().step(2);
    EXPECT_EQ(dynamic_cast<TileGame*>(h().runningScreen()), nullptr);
    h().deliverReward();
    h().step();
    EXPECT_EQ(model().tileHint, 5);
    h().deliverReward();
    h().step();
    EXPECT_EQ(model().tileHint, 5) << "paid once; nothing asked since";
    EXPECT_EQ(model().tileUndo, 6);

    // The video reward of a game that has gone opens no slot anywhere.
    game = start(0, 3);
    tapNode(videoButton(game));
    TileGame* next = start(0, 4);
    ASSERT_NE(next, game);
    h().deliverReward();
    h().step();
    EXPECT_EQ(next->trayCapacity(), 7);
    EXPECT_EQ(model().tileUndo, 6);
    EXPECT_EQ(model().tileHint, 5);

    // An undo asked for on the last game reaches the model and the new game's badge.
    model().tileUndo = 0;
    game = next;
    tapNode(itemButton(game, 2));
    h().step();
    overlay()->menuRewardedCallback(nullptr);
    next = start(0, 5);
    h().deliverReward();
    h().step();
    EXPECT_EQ(model().tileUndo, 3);
    EXPECT_EQ(textOf(next->undoCountText()), "3");
}

// --- Levels whose maps break the rules --------------------------------------------------------

// A resource root like the built one, with level maps that cannot be played in place of the
// first few and the fifth missing.
class BrokenMaps {
  public:
    BrokenMaps() {
        const fs::path built = shelltest::builtResources();
        for (const auto& entry : fs::directory_iterator(built)) {
            if (entry.path().filename() == "tileMaps") continue;
            fs::create_symlink(entry.path(), fs::path(folder_.path()) / entry.path().filename());
        }
        const fs::path maps = fs::path(folder_.path()) / "tileMaps";
        fs::create_directories(maps);
        for (int level = 7; level <= 8; ++level) {
            const std::string name = "tile1_" + std::to_string(level) + ".tmx";
            fs::create_symlink(built / "tileMaps" / name, maps / name);
        }
        // 4 tiles: not a multiple of three.
        folder_.write("tileMaps/tile1_1.tmx", map(16, {{0, 2, 4, 6}}));
        // The only layer is "Layer2".
        folder_.write("tileMaps/tile1_2.tmx", map(16, {{0, 2, 4}}, 2));
        // 17 cells wide.
        folder_.write("tileMaps/tile1_3.tmx", map(17, {{0, 2, 4}}));
        // Three tiles for a level of 12 kinds.
        folder_.write("tileMaps/tile1_4.tmx", map(16, {{0, 2, 4}}));
        // Not a map at all.
        folder_.write("tileMaps/tile1_6.tmx", "<map");
    }
    std::string path() const { return folder_.path(); }

  private:
    // One row of tiles per layer, in the top row at the columns given.
    static std::string map(int cols, const std::vector<std::vector<int>>& layers,
                           int firstLayer = 1) {
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" "
            "orientation=\"orthogonal\" width=\"" +
            std::to_string(cols) +
            "\" height=\"16\" tilewidth=\"32\" tileheight=\"32\">\n <tileset firstgid=\"1\" "
            "name=\"tiles\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"1\" columns=\"1\"/>\n";
        int n = firstLayer;
        for (const std::vector<int>& tiles : layers) {
            xml += " <layer id=\"" + std::to_string(n) + "\" name=\"Layer" + std::to_string(n) +
                   "\" width=\"" + std::to_string(cols) + "\" height=\"16\">\n  <data " +
                   "encoding=\"csv\">";
            for (int r = 0; r < 16; ++r) {
                for (int c = 0; c < cols; ++c) {
                    const bool on = r == 0 && std::count(tiles.begin(), tiles.end(), c) > 0;
                    xml += on ? "1" : "0";
                    if (r != 15 || c != cols - 1) xml += ",";
                }
            }
            xml += "</data>\n </layer>\n";
            ++n;
        }
        return xml + "</map>\n";
    }
    shelltest::TempFolder folder_;
};

class TileBrokenMaps : public TilePlayScreen {
  protected:
    static std::string root() {
        static BrokenMaps maps;
        return maps.path();
    }
    TileBrokenMaps() : TilePlayScreen(root()) {}
};

// No play screen is made for a refused map, and the log says why; a good map still plays.
TEST_F(TileBrokenMaps, AMapThatBreaksTheRulesIsRefusedWithALogLine) {
    struct Case {
        int level;
        const char* logged;
    };
    const Case cases[] = {
        {0, "not a multiple of three"}, {1, "has no Layer1"},  {2, "17 cells wide"},
        {3, "fewer than three"},        {4, "cannot be read"}, {5, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        engine::resetLog();
        engine::setLogCapture(true);
        model().tileCurrScene = 0;
        model().tileCurrLevel = c.level;
        EXPECT_EQ(TileGame::createScene(), nullptr);
        EXPECT_GE(engine::countLogLines(c.logged, "game"), 1u);
        engine::setLogCapture(false);
    }
    model().tileCurrLevel = 6;
    EXPECT_NE(TileGame::createScene(), nullptr);
}

}  // namespace
}  // namespace tile::test
