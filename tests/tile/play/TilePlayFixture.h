#pragma once
// The tile play screen, headless: a fresh run on the generated resources and the 300 maps,
// a level dealt from a seeded random stream, touches at the tiles' touch areas, and 1/60-s
// frames. Helpers read the game (`TilePlay`) and the node tree.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/TileData.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/ScreenRunner.h"
#include "engine/host/RecordingHost.h"
#include "engine/system/Random.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/tile/TileGame.h"
#include "games/tile/TileLayer.h"
#include "games/tile/TileSprite.h"
#include "games/tile/rules/TileDealSolver.h"
#include "shell/AppLauncher.h"
#include "shell/catalog/GameCatalog.h"
#include "tests/shell/ScreenFixture.h"
#include "tests/shell/ShellRun.h"

namespace tile::test {

class TilePlayScreen : public shelltest::ScreenFixture {
  protected:
    explicit TilePlayScreen(const std::string& root = shelltest::builtResources(),
                            engine::Size frame = {1080, 2340})
        // As the start-up sets it: a wider design on screens shorter than 2.03 widths.
        : ScreenFixture(
              frame, root,
              shell::isShortScreen(frame) ? shell::kShortDesignSize : shell::kDesignSize) {
        model().loadStoredValues();
        model().sound = true;
        model().vibrate = true;
        // The rewarded ads of the tile game reach its handler, as at start-up.
        shell::installGameCatalog();
        shell::AdUser::listenForRewards();
        model().rewardedRequester = shell::kRequesterTile;
        TileGame::forgetRewardRequest();
    }
    ~TilePlayScreen() override { TileGame::forgetRewardRequest(); }

    // Level `level` of `scene` dealt from `seed`, with the deal's flights over.
    TileGame* start(int scene, int level, uint64_t seed = 1) {
        engine::Random::instance().seedU32(seed);
        model().tileCurrScene = scene;
        model().tileCurrLevel = level;
        TileGame* game = TileGame::createScene();
        if (!game) return nullptr;
        h().runScreen(game);
        h().step();
        settle();
        return dynamic_cast<TileGame*>(h().runningScreen());
    }
    // Long enough for every flight, shift and close-up to end.
    void settle() { h().advance(0.5); }

    static engine::Vec2 touchPoint(const TileSprite* tile) {
        return tile->mask ? tile->mask->worldBox().center() : tile->worldBox().center();
    }
    void tapTile(const TileSprite* tile) {
        ASSERT_NE(tile, nullptr);
        h().touches().tap(touchPoint(tile));
    }
    // A tap on the tile of id `id`, and time for its flight.
    void pick(TileGame* game, int id) {
        tapTile(game->tileSprite(id));
        h().advance(0.25);
    }
    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        h().touches().tap(node->worldBox().center());
    }
    // The item buttons, in the menu's order: pause, hint, undo, shuffle.
    engine::MenuItem* itemButton(TileGame* game, int index) {
        engine::ButtonMenu* menu = game->itemMenu();
        if (!menu) return nullptr;
        std::vector<engine::MenuItem*> items = h().findAll<engine::MenuItem>(menu);
        return index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)] : nullptr;
    }
    engine::MenuItem* videoButton(TileGame* game) {
        return game->videoMenu() ? h().find<engine::MenuItem>(game->videoMenu()) : nullptr;
    }

    // Free tiles of `kind` on the board, in list order.
    static std::vector<int> freeOfKind(const TileGame* game, int kind) {
        std::vector<int> ids;
        const TileBoard& board = game->play().board();
        for (int id : board.activeTiles())
            if (board.tile(id).kind == kind) ids.push_back(id);
        return ids;
    }
    // Whether picking `id` now would clear a kind.
    static bool clears(const TileGame* game, int id) {
        TilePlay copy = game->play();
        return copy.pick(id).clear.has_value();
    }
    // A winning order of picks for the board as it lies.
    static std::vector<int> solution(const TileGame* game) {
        const DealSolution s = TileDealSolver(7, 2000000).solve(game->play().board());
        return s.verdict == DealVerdict::Won ? s.picks : std::vector<int>{};
    }
    // Picks, simulated on a copy of the game, that fill the tray without a triple: the
    // losing order, or empty when the search finds none.
    static std::vector<int> losingPicks(const TileGame* game) {
        std::vector<int> picks;
        std::function<bool(const TilePlay&)> search = [&](const TilePlay& play) {
            if (play.outcome() == TileOutcome::Lost) return true;
            for (int id : play.board().activeTiles()) {
                TilePlay next = play;
                if (next.pick(id).clear) continue;
                picks.push_back(id);
                if (search(next)) return true;
                picks.pop_back();
            }
            return false;
        };
        return search(game->play()) ? picks : std::vector<int>{};
    }

    size_t hostCalls(const char* method) {
        size_t n = 0;
        for (const engine::HostCall& call : h().host().calls()) n += call.method == method;
        return n;
    }
    TileLayer* overlay() { return h().find<TileLayer>(); }
    static std::string textOf(const engine::TextLabel* label) {
        return label ? label->text() : std::string("(none)");
    }
    static bool near(engine::Vec2 a, engine::Vec2 b) {
        return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
    }
};

}  // namespace tile::test
