// The tile play screen's board, tray and end of game, headless: the board built from every
// level's map, picks by touch, the tray's slots, clears with their combo score, the win with
// what it writes to the settings store, and the loss of a full tray.

#include <algorithm>
#include <set>

#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"
#include "games/tile/rules/TileLayout.h"
#include "tests/tile/play/TilePlayFixture.h"

namespace tile::test {
namespace {

std::string faceFrame(int scene, const TileSprite* tile) {
    if (tile->isHidden) return tile->isActive ? "tile_0.png" : "tile_d0.png";
    return (tile->isActive ? "tile" : "tile_d") + std::to_string(scene + 1) + "_" +
           std::to_string(tile->kind) + ".png";
}

// The drawing order among its siblings (the tile's own `zOrder` is its board order).
int drawZ(const engine::Node* node) {
    return node->zOrder();
}

std::string frameOf(const engine::Node* node) {
    auto name = node ? node->shownFrameName() : std::nullopt;
    return name ? std::string(*name) : "";
}

// --- The board --------------------------------------------------------------------------------

// On a phone screen and on a short one (a wider design).
class TileBoardLayout : public TilePlayScreen, public ::testing::WithParamInterface<engine::Size> {
  protected:
    TileBoardLayout() : TilePlayScreen(shelltest::builtResources(), GetParam()) {}
};

// Every one of the 300 levels deals a tile to each occupied cell of its map, lays them out
// at the board's scale inside the screen above the tray, shows free and covered tiles as the
// cover rule says, and turns the level's number of tiles face down.
TEST_P(TileBoardLayout, EveryLevelLaysItsBoardOutInsideTheScreenAboveTheTray) {
    for (int scene = 0; scene < 5; ++scene) {
        for (int level = 0; level < 60; ++level) {
            SCOPED_TRACE(testing::Message() << "scene " << scene << " level " << level);
            TileGame* game = start(scene, level, 100 + level);
            ASSERT_NE(game, nullptr);
            const TileBoard& board = game->play().board();
            ASSERT_EQ(game->mapTileCount(), board.tileTotal());
            ASSERT_EQ(board.boardTiles().size(), size_t(board.tileTotal()));
            const engine::Rect pause = itemButton(game, 0)->worldBox();
            const engine::Rect hint = itemButton(game, 1)->worldBox();
            float lowest = visible().height, highest = 0, left = visible().width, right = 0;
            int hidden = 0;
            for (TileSprite* tile : game->boardSprites()) {
                ASSERT_NE(tile, nullptr);
                EXPECT_TRUE(near(tile->position(), tile->boardPosition));
                EXPECT_FLOAT_EQ(tile->scale(), game->boardScale());
                EXPECT_EQ(tile->zOrder, tile->layer * tile->layer + tile->col + tile->row);
                EXPECT_EQ(tile->isActive, board.isUncovered(tile->id));
                EXPECT_EQ(frameOf(tile), faceFrame(scene, tile));
                hidden += tile->isHidden;
                const engine::Rect box = tile->worldBox();
                lowest = std::min(lowest, box.minY());
                highest = std::max(highest, box.maxY());
                left = std::min(left, box.minX());
                right = std::max(right, box.maxX());
            }
            EXPECT_EQ(hidden, kTileFile[scene][level]);
            EXPECT_GE(left, 0);
            EXPECT_LE(right, visible().width);
            // Centred: the faces leave the same margin on both sides within a tile's side.
            EXPECT_NEAR(left, visible().width - right, 0.12f * 164 * game->boardScale() + 2);
            EXPECT_LT(highest, pause.minY()) << "the board reaches the pause button";
            const engine::Vec2 slot0 = game->slotPosition(0);
            EXPECT_GT(lowest, slot0.y + 0.6f * 174 / 2) << "the board reaches the tray";
            EXPECT_LT(hint.maxY(), slot0.y - 0.6f * 174 / 2) << "the items cover the tray";
            EXPECT_GE(hint.minY(), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TileBoardLayout,
                         ::testing::Values(engine::Size{1080, 2340}, engine::Size{1440, 2400}));

// The set-up writes the map's tile count to the log under "game"; a stacked level raises each
// layer by its step; the eighth slot lies under the video button.
TEST_F(TilePlayScreen, TheSetUpLogsTheTileCountRaisesStackedLayersAndHidesTheEighthSlot) {
    engine::resetLog();
    engine::setLogCapture(true);
    TileGame* game = start(0, 28);  // a stacked level
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(engine::countLogLines(std::to_string(game->mapTileCount()), "game"), 1u);
    engine::setLogCapture(false);

    const auto metrics =
        tileMetrics(game->play().board().grid().cols(), game->play().board().grid().rows());
    ASSERT_TRUE(metrics);
    for (TileSprite* tile : game->boardSprites()) {
        const TilePlacement flat =
            placeTile(*metrics, game->play().board().grid().cols(),
                      game->play().board().grid().rows(), {tile->layer, tile->col, tile->row},
                      false, {visible().width, visible().height, 164, 174});
        EXPECT_FLOAT_EQ(tile->boardPosition.y - flat.y, metrics->step * (tile->layer - 1));
    }
    EXPECT_NEAR(videoButton(game)->worldBox().center().x, game->slotPosition(7).x, 2);
}

// --- Picking ----------------------------------------------------------------------------------

// A tap on a covered tile's own area picks nothing; a free tile flies into slot 0, face up at
// the tray's scale; once every tile over a covered one has gone, that one is free.
TEST_F(TilePlayScreen, AFreeTileIsPickedACoveredOneIsNotUntilItsCoverLeaves) {
    TileGame* game = start(0, 0);
    ASSERT_NE(game, nullptr);
    const TileBoard& board = game->play().board();
    // A covered tile, and a point of its touch area outside every free tile's.
    TileSprite* covered = nullptr;
    std::optional<engine::Vec2> bare;
    for (TileSprite* tile : game->boardSprites()) {
        if (tile->isActive) continue;
        const engine::Rect area = tile->mask->worldBox();
        for (float fx = 0.05f; fx < 1 && !bare; fx += 0.1f) {
            for (float fy = 0.05f; fy < 1 && !bare; fy += 0.1f) {
                const engine::Vec2 p{area.minX() + fx * area.size.width,
                                     area.minY() + fy * area.size.height};
                bool underFree = false;
                for (TileSprite* other : game->activeSprites())
                    underFree |= other->mask->worldBox().contains(p);
                if (!underFree) bare = p;
            }
        }
        if (bare) {
            covered = tile;
            break;
        }
    }
    ASSERT_NE(covered, nullptr) << "level 1 has a covered tile that shows";
    h().sounds().clearCalls();
    h().touches().tap(*bare);
    settle();
    EXPECT_TRUE(game->play().tray().isEmpty());
    EXPECT_TRUE(played().empty());

    // Free the covered tile by picking everything over it (the tray takes them all).
    std::vector<int> over;
    for (int id : board.boardTiles()) {
        const BoardTile& t = board.tile(id);
        if (t.cell.layer > covered->layer && std::abs(t.cell.col - covered->col) <= 1 &&
            std::abs(t.cell.row - covered->row) <= 1)
            over.push_back(id);
    }
    ASSERT_FALSE(over.empty());
    ASSERT_LE(over.size(), 6u);
    h().host().clearCalls();
    TileSprite* first = game->tileSprite(over[0]);
    pick(game, over[0]);
    EXPECT_EQ(played().front(), "tile_touch.mp3");
    EXPECT_EQ(hostCalls("vibrator"), 1u);
    settle();
    EXPECT_FALSE(board.isOnBoard(over[0]));
    EXPECT_EQ(game->traySprites().front(), first);
    EXPECT_TRUE(near(first->position(), game->slotPosition(0)));
    EXPECT_FLOAT_EQ(first->scale(), TileSprite::kTrayScale);
    EXPECT_EQ(drawZ(first), 0);
    EXPECT_EQ(frameOf(first), "tile1_" + std::to_string(first->kind) + ".png");
    for (size_t i = 1; i < over.size(); ++i) pick(game, over[i]);
    settle();
    EXPECT_TRUE(covered->isActive);
    EXPECT_EQ(frameOf(covered), faceFrame(0, covered));
    h().sounds().clearCalls();
    h().touches().tap(touchPoint(covered));
    settle();
    EXPECT_FALSE(board.isOnBoard(covered->id));
}

// A deal of level 1 where one kind has three free tiles and another kind one.
struct TripleDeal {
    int a = 0;  // the lone kind
    int b = 0;  // the kind with three free tiles
};
std::optional<TripleDeal> findTripleDeal(const TileGame* game) {
    std::map<int, int> freeCount;
    const TileBoard& board = game->play().board();
    for (int id : board.activeTiles()) ++freeCount[board.tile(id).kind];
    for (auto [b, n] : freeCount) {
        if (n < 3) continue;
        for (auto [a, m] : freeCount)
            if (a != b) return TripleDeal{a, b};
    }
    return std::nullopt;
}

// Tray [A, B, B], pick B: the three B clear, A stays in slot 0, the score shows 15 with the
// first clear sound. Tray [A, A, C], pick A: A lands in slot 2 while C makes room in slot 3,
// the three A clear and C closes up to slot 0 from 0.2 s on.
TEST_F(TilePlayScreen, ATripleClearsAndTheTilesBeyondItCloseUpAfterTheShrink) {
    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order == 0 ? "tray A B B + B" : "tray A A C + A");
        TileGame* game = nullptr;
        std::optional<TripleDeal> deal;
        for (uint64_t seed = 1; seed < 200 && !deal; ++seed) {
            game = start(0, 0, seed);
            deal = findTripleDeal(game);
        }
        ASSERT_TRUE(deal);
        const int lone = freeOfKind(game, deal->a)[0];
        const std::vector<int> triple = freeOfKind(game, deal->b);
        if (order == 0) {
            pick(game, lone);
            pick(game, triple[0]);
            pick(game, triple[1]);
        } else {
            pick(game, triple[0]);
            pick(game, triple[1]);
            pick(game, lone);
        }
        h().sounds().clearCalls();
        TileSprite* loneTile = game->tileSprite(lone);
        tapTile(game->tileSprite(triple[2]));
        ASSERT_TRUE(game->play().tray().slots().size() == 1u);
        EXPECT_EQ(textOf(game->scoreText()), "15");
        EXPECT_EQ(model().tileScore, 15);
        const std::vector<std::string> sounds = played();
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), "tile_clear1.mp3"), sounds.end());
        if (order == 1) {
            // C first makes room in slot 3, waits out the shrink, then closes up.
            h().advance(0.12);
            EXPECT_TRUE(near(loneTile->position(), game->slotPosition(3)));
            h().advance(0.06);
            EXPECT_TRUE(near(loneTile->position(), game->slotPosition(3)));
        }
        settle();
        EXPECT_TRUE(near(loneTile->position(), game->slotPosition(0)));
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(game->tileSprite(triple[i])->parent(), nullptr) << triple[i];
    }
}

// Clears 4 s apart continue the combo (15, then 45, "tile_clear2.mp3"); 6 s apart they do not
// (15 again, "tile_clear1.mp3").
TEST_F(TilePlayScreen, ClearsWithinTheComboWindowScoreMore) {
    TileGame* game = start(0, 0, 7);
    ASSERT_NE(game, nullptr);
    const std::vector<int> picks = solution(game);
    ASSERT_FALSE(picks.empty());
    int clearsSeen = 0;
    double lastClear = 0;
    const std::vector<std::pair<double, int>> plan = {{0, 15}, {4.0, 45}, {6.0, 15}};
    int expectedScore = 0;
    for (int id : picks) {
        const bool willClear = clears(game, id);
        if (willClear && clearsSeen < static_cast<int>(plan.size())) {
            const double gap = plan[static_cast<size_t>(clearsSeen)].first;
            if (clearsSeen > 0) {
                const double now = h().engine().totalTime();
                h().advance(std::max(0.0, lastClear + gap - now - 2.0 / 60));
            }
            h().sounds().clearCalls();
        }
        tapTile(game->tileSprite(id));
        if (willClear && clearsSeen < static_cast<int>(plan.size())) {
            lastClear = h().engine().totalTime();
            expectedScore += plan[static_cast<size_t>(clearsSeen)].second;
            EXPECT_EQ(game->play().score().score(), expectedScore) << "clear " << clearsSeen;
            const std::vector<std::string> sounds = played();
            const std::string sound = clearsSeen == 1 ? "tile_clear2.mp3" : "tile_clear1.mp3";
            EXPECT_NE(std::find(sounds.begin(), sounds.end(), sound), sounds.end());
            ++clearsSeen;
        }
        h().advance(0.2);
        if (clearsSeen == static_cast<int>(plan.size())) break;
    }
    EXPECT_EQ(clearsSeen, 3);
}

// --- The end of the game ----------------------------------------------------------------------

// The level played to its end by touch: the last clear wins it, at once the best score, the
// next level and the total are recorded (the first two written through to the store) and the
// items and pause stop working; the won overlay comes 0.5 s later. A second, lower win
// changes nothing; level 59 of scene 1 opens scene 2.
TEST_F(TilePlayScreen, WinningRecordsTheLevelAndOpensTheWonOverlayHalfASecondLater) {
    struct Case {
        int scene, level;
        int openScene, openLevel;
    };
    for (const Case c : {Case{0, 0, 0, 1}, Case{1, 59, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " level " << c.level);
        model().tileScene = c.scene;
        TileGame* game = start(c.scene, c.level, 3);
        ASSERT_NE(game, nullptr);
        const std::vector<int> picks = solution(game);
        ASSERT_FALSE(picks.empty());
        for (size_t i = 0; i + 1 < picks.size(); ++i) pick(game, picks[i]);
        EXPECT_FALSE(game->isGameEnded());
        tapTile(game->tileSprite(picks.back()));
        ASSERT_EQ(game->play().outcome(), TileOutcome::Won);
        const int score = game->play().score().score();
        const int index = c.scene * 60 + c.level;
        EXPECT_EQ(model().tileBest[index], score);
        EXPECT_EQ(h().store().getInt("tileBestKey" + std::to_string(index), -1), score);
        EXPECT_EQ(model().getTileLevelByScene(c.openScene), c.openLevel);
        EXPECT_EQ(h().store().getInt("tileLevelKey" + std::to_string(c.openScene), -9),
                  c.openLevel);
        EXPECT_EQ(model().tileScene, std::max(c.scene, c.openScene));
        EXPECT_FALSE(game->itemMenu()->isEnabled());
        EXPECT_FALSE(game->videoMenu()->isEnabled());
        EXPECT_EQ(overlay(), nullptr);
        h().advance(0.4);
        EXPECT_EQ(overlay(), nullptr);
        h().advance(0.15);
        ASSERT_NE(overlay(), nullptr);
        EXPECT_EQ(overlay()->zOrder(), TileGame::kOverlayZ);
    }
    // Level 1 again, won with whatever score: the best only rises.
    const int best = model().tileBest[0];
    const int total = model().tileTotalScore;
    TileGame* game = start(0, 0, 3);
    for (int id : solution(game)) pick(game, id);
    ASSERT_EQ(game->play().outcome(), TileOutcome::Won);
    const int again = game->play().score().score();
    EXPECT_EQ(model().tileBest[0], std::max(best, again));
    EXPECT_EQ(model().tileTotalScore, total + std::max(0, again - best));
    EXPECT_EQ(model().getTileLevelByScene(0), 1) << "a second win opens nothing";
}

// Seven tiles without a triple lose at once: touches, items and pause do nothing from then
// on, and the lost overlay opens 0.5 s later. With the eighth slot the same seven play on.
TEST_F(TilePlayScreen, AFullTrayLosesAndNothingWorksAfterwards) {
    TileGame* game = start(0, 2, 5);
    ASSERT_NE(game, nullptr);
    const std::vector<int> picks = losingPicks(game);
    ASSERT_EQ(picks.size(), 7u);
    for (size_t i = 0; i + 1 < picks.size(); ++i) pick(game, picks[i]);
    EXPECT_FALSE(game->isGameEnded());
    tapTile(game->tileSprite(picks.back()));
    ASSERT_TRUE(game->isGameEnded());
    EXPECT_EQ(game->play().outcome(), TileOutcome::Lost);
    EXPECT_FALSE(game->itemMenu()->isEnabled());
    EXPECT_FALSE(game->videoMenu()->isEnabled());

    // Item and pause presses, even reaching the callbacks, spend and play nothing.
    const int hints = model().tileHint, undos = model().tileUndo, resets = model().tileReset;
    h().sounds().clearCalls();
    for (int i = 0; i < 4; ++i) tapNode(itemButton(game, i));
    game->menuHintCallback(nullptr);
    game->menuUndoCallback(nullptr);
    game->menuResetCallback(nullptr);
    game->menuPauseCallback(nullptr);
    game->menuVideoCallback(nullptr);
    EXPECT_EQ(model().tileHint, hints);
    EXPECT_EQ(model().tileUndo, undos);
    EXPECT_EQ(model().tileReset, resets);
    EXPECT_TRUE(played().empty());
    EXPECT_FALSE(model().isTileOverlayOpen);
    EXPECT_EQ(overlay(), nullptr);
    tapTile(game->activeSprites().front());
    EXPECT_EQ(game->play().tray().size(), 7);

    h().advance(0.52);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(h().findAll<TileLayer>().size(), 1u);

    // The same picks with the eighth slot bought: still playing after the seventh.
    game = start(0, 2, 5);
    model().tileRewardItem = 0;
    game->menuVideoCallback(nullptr);
    h().deliverReward();
    h().step();
    EXPECT_EQ(game->trayCapacity(), 8);
    for (int id : picks) pick(game, id);
    EXPECT_FALSE(game->isGameEnded());
    EXPECT_EQ(game->play().tray().size(), 7);
}

// --- Touches and flights ----------------------------------------------------------------------

// A second finger while the first holds a tile takes nothing, and a tile the game has taken
// meanwhile is not put into the tray again when the first finger lifts.
TEST_F(TilePlayScreen, EachTouchMovesItsOwnTileOnce) {
    TileGame* game = start(0, 1, 2);
    ASSERT_NE(game, nullptr);
    const std::vector<TileSprite*> free = game->activeSprites();
    ASSERT_GE(free.size(), 2u);
    h().touches().down(0, touchPoint(free[0]));
    h().step();
    h().touches().down(1, touchPoint(free[1]));
    h().step();
    h().touches().up(1, touchPoint(free[1]));
    h().step();
    EXPECT_TRUE(game->play().tray().isEmpty());
    h().touches().up(0, touchPoint(free[0]));
    h().step();
    ASSERT_EQ(game->play().tray().size(), 1);
    EXPECT_EQ(game->play().tray().slots()[0].id, free[0]->id);

    // Held, then taken by the game before the finger lifts.
    settle();
    TileSprite* held = game->activeSprites().front();
    h().touches().down(0, touchPoint(held));
    h().step();
    ASSERT_TRUE(game->moveSprite(held));
    h().touches().up(0, touchPoint(held));
    h().step();
    EXPECT_EQ(game->play().tray().size(), 2);
    EXPECT_EQ(game->play().tray().contains(held->id), true);
    EXPECT_EQ(game->play().pickHistory().size(), 2u);
}

// However fast picks, undos and shuffles follow one another, every flight is stopped before a
// new move of its tile, and once they end each tray tile stands in the slot of its place in
// the tray at the tray's scale and each board tile on its cell at the board's.
TEST_F(TilePlayScreen, RapidPlayLeavesEveryTileWhereItsListsSayItIs) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        model().tileUndo = model().tileReset = 50;
        TileGame* game = start(0, 14, seed);
        ASSERT_NE(game, nullptr);
        engine::Pcg32 choice(seed);
        for (int step = 0; step < 40 && !game->isGameEnded(); ++step) {
            const uint32_t what = choice.next() % 10;
            if (what < 7) {
                const std::vector<TileSprite*> free = game->activeSprites();
                if (free.empty()) break;
                tapTile(free[choice.next() % free.size()]);
            } else if (what < 9) {
                tapNode(itemButton(game, 2));
            } else {
                tapNode(itemButton(game, 3));
            }
            h().step(static_cast<int>(choice.next() % 4));
        }
        settle();
        const std::vector<TileSprite*> tray = game->traySprites();
        for (size_t j = 0; j < tray.size(); ++j) {
            EXPECT_TRUE(near(tray[j]->position(), game->slotPosition(static_cast<int>(j))))
                << "slot " << j;
            EXPECT_FLOAT_EQ(tray[j]->scale(), TileSprite::kTrayScale);
            EXPECT_EQ(drawZ(tray[j]), static_cast<int>(j));
            EXPECT_FALSE(tray[j]->isHidden);
        }
        for (TileSprite* tile : game->boardSprites()) {
            EXPECT_TRUE(near(tile->position(), tile->boardPosition)) << tile->id;
            EXPECT_FLOAT_EQ(tile->scale(), game->boardScale());
            EXPECT_EQ(drawZ(tile), tile->zOrder);
            EXPECT_EQ(frameOf(tile), faceFrame(0, tile));
        }
    }
}

}  // namespace
}  // namespace tile::test
