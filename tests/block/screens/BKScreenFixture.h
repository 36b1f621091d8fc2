#pragma once
// The block puzzle's screens headless: a shell run on the generated resources, games set up
// through the model as a kept game would leave them, drags computed from where the copy of a
// picked piece shows, and the sounds, host calls and screen changes read back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/core/ScreenRunner.h"
#include "engine/host/RecordingHost.h"
#include "engine/render/Screenshot.h"
#include "engine/system/Clock.h"
#include "engine/system/Random.h"
#include "engine/ui/MenuItem.h"
#include "games/block/BKDaily.h"
#include "games/block/BKGame.h"
#include "games/block/BKMenu.h"
#include "games/block/BKText.h"
#include "games/block/rules/BKGrid.h"
#include "shell/AppLauncher.h"
#include "shell/catalog/GameCatalog.h"
#include "tests/shell/ScreenFixture.h"
#include "tests/shell/ShellRun.h"

namespace block::screentest {

// A kept board (index row * 9 + column) from rows of text, the top row (8) first: '#' a block.
inline std::vector<int> keptBoard(const std::vector<std::string>& topFirst) {
    std::vector<int> board(kCellCount, 0);
    for (int k = 0; k < kBoardSize && k < int(topFirst.size()); ++k) {
        const int row = kBoardSize - 1 - k;
        for (int column = 0; column < kBoardSize && column < int(topFirst[size_t(k)].size());
             ++column)
            board[size_t(row * kBoardSize + column)] = topFirst[size_t(k)][size_t(column)] == '#';
    }
    return board;
}

class BKScreens : public shelltest::ScreenFixture {
  protected:
    explicit BKScreens(engine::Size frame = {1080, 2340}) : ScreenFixture(frame) {
        model().loadStoredValues();  // the first run's defaults
        model().sound = true;
        model().languageCode = shell::kLanguageEnglish;
        model().isShortScreen = frame.height < 2.03f * frame.width;
        shell::installGameCatalog();
    }

    template <typename T>
    T* running() {
        return dynamic_cast<T*>(h().runningScreen());
    }

    BKGame* openGame() {
        h().runScreen(BKGame::createScene());
        h().step();
        return running<BKGame>();
    }

    // The normal game on a kept game: this board, these waiting pieces, this score.
    BKGame* resume(const std::vector<int>& board, std::vector<int> trough, int score = 0) {
        model().isBKContinue = true;
        for (int k = 0; k < kCellCount; ++k) model().bkBoard[k] = board[size_t(k)];
        for (int k = 0; k < 3; ++k) model().bkTrough[k] = trough[size_t(k)];
        model().bkScore = score;
        return openGame();
    }

    BKDaily* openDaily(int level) {
        model().bkCurrLevel = level;
        h().runScreen(BKDaily::createScene());
        h().step();
        return running<BKDaily>();
    }

    BKMenu* openMenu() {
        h().runScreen(BKMenu::createScene());
        h().step();
        return running<BKMenu>();
    }

    // Picks the piece of `slot` and drags its copy in `moves` steps until its cells lie on the
    // board cells of the placement at (column, row) (the rules' anchor: mask cell (r, c) on
    // column + c, row - r). The finger stays down; returns where it is.
    engine::Vec2 pickAndDrag(BKPlayScreen* game, int slot, int column, int row, int moves = 4) {
        BKNode* piece = game->pieceInSlot(slot);
        EXPECT_NE(piece, nullptr) << "slot " << slot;
        if (!piece) return {};
        const engine::Vec2 start = h().worldBox(piece).center();
        h().touches().down(0, start);
        h().step();
        if (game->copy().empty()) return start;
        const BKCell first = maskCells(piece->blockType)[0];
        BKBoard* target = game->cellAt(column + first.column, row - first.row);
        EXPECT_NE(target, nullptr);
        if (!target) return start;
        const engine::Vec2 d = target->position() - game->copy().at(0)->position();
        engine::Vec2 at = start;
        for (int k = 1; k <= moves; ++k) {
            at = start + d * (float(k) / float(moves));
            h().touches().move(0, at);
            h().step();
        }
        return at;
    }

    // A whole drag and release onto (column, row).
    void drop(BKPlayScreen* game, int slot, int column, int row) {
        const engine::Vec2 at = pickAndDrag(game, slot, column, row);
        h().touches().up(0, at);
        h().step();
    }

    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        h().touches().tap(h().worldBox(node).center());
    }

    // PLAYSHELF_SHOTS names a folder to keep a picture of the screen in, for a look at it.
    void keepShot(const std::string& name) {
        if (const char* folder = std::getenv("PLAYSHELF_SHOTS"))
            engine::saveScreenshot(engine::ScreenRunner::instance(),
                                   std::string(folder) + "/block_" + name + ".png");
    }
};

}  // namespace block::screentest
