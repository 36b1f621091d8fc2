#pragma once
// The ball lines screens headless: a shell run on the generated resources, games set up
// through the model as a kept game leaves them, taps on the hit cells and buttons, and the
// turn's timer run until the board waits for the player again.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/RecordingAudio.h"
#include "engine/core/ScreenRunner.h"
#include "engine/host/RecordingHost.h"
#include "games/lines/VelmoGame.h"
#include "games/lines/VelmoMode.h"
#include "games/lines/rules/VelmoKept.h"
#include "shell/AdUser.h"
#include "shell/AppLauncher.h"
#include "shell/catalog/GameCatalog.h"
#include "tests/lines/LinesFixtures.h"
#include "tests/shell/ScreenFixture.h"
#include "tests/shell/ShellRun.h"

namespace lines::screentest {

using test::gridOf;

class LinesScreens : public shelltest::ScreenFixture {
  protected:
    explicit LinesScreens(engine::Size frame = {1080, 2340}, bool shortScreen = false)
        : ScreenFixture(frame, shelltest::builtResources(),
                        shortScreen ? shell::kShortDesignSize : shell::kDesignSize) {
        model().loadStoredValues();  // the first run's defaults
        model().isShortScreen = shortScreen;
        model().sound = true;
        shell::installGameCatalog();
        shell::AdUser::listenForRewards();
    }

    template <typename Screen>
    Screen* shown() {
        return dynamic_cast<Screen*>(h().runningScreen());
    }

    void keep(int32_t* board, int32_t* trough, const VelmoGrid& grid, VelmoTrough next) {
        const VelmoStoredBoard stored = storeBoard(grid);
        std::copy(stored.begin(), stored.end(), board);
        for (int k = 0; k < 3; ++k) trough[k] = next[static_cast<size_t>(k)];
    }

    // The classic screen on a kept medium game.
    VelmoGame* resumeClassic(const VelmoGrid& grid, VelmoTrough next = {2, 3, 4}, int score = 0) {
        model().isLineClassic = true;
        model().isLineClassicContinue = true;
        model().lineGameLevel = 2;
        model().lineEliminate = 5;
        model().lineChessType = 7;
        model().lineClassScore = score;
        keep(model().lineClassicBoard, model().lineClassicTrough, grid, next);
        h().runScreen(VelmoGame::createScene());
        h().step();
        return shown<VelmoGame>();
    }

    // The level screen on a kept state of (scene, level).
    VelmoMode* resumeLevel(int scene, int level, const VelmoGrid& grid, int remaining, int earned,
                           int count1 = 0, int count2 = 0) {
        model().isLineClassic = false;
        model().isLineLevelContinue = true;
        model().lineCurrScene = scene;
        model().lineCurrLevel = level;
        model().lineLevelScore = remaining;
        model().lineLevelHadScore = earned;
        model().lineChessCount1 = count1;
        model().lineChessCount2 = count2;
        keep(model().lineLevelBoard, model().lineLevelTrough, grid, {2, 3, 4});
        h().runScreen(VelmoMode::createScene());
        h().step();
        return shown<VelmoMode>();
    }

    void tapCell(VelmoGame* game, int x, int y) { h().touches().tap(game->cellPoint(x, y)); }
    void tapFrame(const char* frame) {
        engine::Node* node = h().findByFrameName(frame);
        ASSERT_NE(node, nullptr) << frame;
        h().touches().tap(h().worldBox(node).center());
    }
    // Runs the turn's timer until the board waits again (or the game has stopped).
    void settle(VelmoGame* game) {
        h().advance(0.4);  // the timer's first firing
        for (int i = 0; i < 600 && game->state() != VelmoGame::kWaiting &&
                        game->state() != VelmoGame::kStopped;
             ++i)
            h().step();
    }
    int plays(const std::string& file) {
        const auto calls = h().sounds().plays();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const auto& call) { return call.file == file; }));
    }
    std::string text(const char* name) {
        engine::Node* node = h().findByName(name);
        if (!node) return "<none>";
        const auto shownText = node->shownText();
        return shownText ? std::string(*shownText) : "<no text>";
    }
    VelmoGrid keptClassicBoard() { return restoreBoard(model().getLineClassicBoard(), 7); }
};

}  // namespace lines::screentest
