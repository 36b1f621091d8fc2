#pragma once
// The mine sweeping screens headless: a shell run on the generated resources, the board built
// at a fixed second of the clock, touches on the cells where they show, and the sounds, host
// calls and store read back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/core/ScreenRunner.h"
#include "engine/host/RecordingHost.h"
#include "engine/storage/SettingsStore.h"
#include "engine/system/Clock.h"
#include "engine/system/Random.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/mine/MineGame.h"
#include "shell/AppLauncher.h"
#include "shell/catalog/GameCatalog.h"
#include "tests/shell/ShellRun.h"

namespace mine::screentest {

// The second every board of these tests is built in.
inline constexpr int64_t kBoardSecond = 1767268800;

// The platform's generator on a generator of its own, for the board a second gives.
class LocalRandom : public MineRandom {
  public:
    void seed(std::uint32_t seconds) override { random_.srand(seconds); }
    std::uint32_t next() override { return std::uint32_t(random_.rand()); }

  private:
    engine::Random random_;
};

class MineScreens : public ::testing::Test {
  protected:
    explicit MineScreens(engine::Size frame = {1080, 2340}) : run_(frame) {
        engine::ScreenRunner::instance().setDesignResolution(shell::kDesignSize.width,
                                                             shell::kDesignSize.height);
        run_.files().setSearchFolders(shell::resourceFolders("en.lproj"));
        model().loadFile();
        model().loadStoredValues();  // the first run's defaults
        model().sound = true;
        model().languageCode = shell::kLanguageEnglish;
        shell::installGameCatalog();
        engine::Clock::instance().set(kBoardSecond);
    }

    engine::Harness& h() { return run_.harness(); }
    shell::GameModel& model() { return run_.model(); }
    engine::SettingsStore& store() { return run_.store(); }
    engine::Size visible() const { return engine::ScreenRunner::instance().visibleSize(); }

    // The play screen of `level`, its board built.
    MineGame* open(int32_t level = 0) {
        model().mineLevel = level;
        h().runScreen(MineGame::createScene());
        h().step();
        return dynamic_cast<MineGame*>(h().runningScreen());
    }
    MineGame* game() { return dynamic_cast<MineGame*>(h().runningScreen()); }

    engine::Vec2 centreOf(const engine::Node* node) { return h().worldBox(node).center(); }
    engine::Vec2 cellCentre(MineGame* g, int32_t row, int32_t col) {
        return centreOf(g->cellAt(row, col));
    }
    void tapCell(MineGame* g, int32_t row, int32_t col) {
        h().touches().tap(cellCentre(g, row, col));
    }
    // The finger held on the cell past the long-press time, then lifted.
    void longPress(MineGame* g, int32_t row, int32_t col) {
        const engine::Vec2 at = cellCentre(g, row, col);
        h().touches().down(0, at);
        h().advance(0.55);
        h().touches().up(0, at);
        h().step();
    }
    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        h().touches().tap(centreOf(node));
    }

    // Cells of the board by kind, as (row, column).
    std::vector<std::pair<int32_t, int32_t>> cellsWhere(MineGame* g, bool mines) {
        std::vector<std::pair<int32_t, int32_t>> found;
        const MineBoard& board = g->board();
        for (int32_t r = 0; r < board.rows(); ++r)
            for (int32_t c = 0; c < board.cols(); ++c)
                if (board.cell(r, c).isBomb == mines) found.emplace_back(r, c);
        return found;
    }
    // A free cell with no mine around it.
    std::pair<int32_t, int32_t> emptyCell(MineGame* g) {
        const MineBoard& board = g->board();
        for (auto [r, c] : cellsWhere(g, false))
            if (board.bombsAround(r, c) == 0) return {r, c};
        return {-1, -1};
    }
    std::string frameOf(MineGame* g, int32_t row, int32_t col) {
        auto name = g->cellAt(row, col)->shownFrameName();
        return name ? std::string(*name) : "";
    }

    std::vector<std::string> played() {
        std::vector<std::string> files;
        for (const engine::AudioCall& call : h().sounds().plays()) files.push_back(call.file);
        return files;
    }
    size_t interstitials() { return h().host().count("AdManage", "showInters"); }
    int stored(const std::string& key) {
        return static_cast<int>(store().peek(key).value_or(-1000));
    }

    shelltest::ShellRun run_;
};

}  // namespace mine::screentest
