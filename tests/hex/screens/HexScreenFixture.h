#pragma once
// The hexagon screens headless: a shell run on the generated resources, games set up through
// the model as a kept game would leave them, drags computed from where the copy of a picked
// piece shows, and the sounds, host calls and store read back.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/core/ScreenRunner.h"
#include "engine/host/RecordingHost.h"
#include "engine/storage/SettingsStore.h"
#include "engine/system/Clock.h"
#include "engine/system/Random.h"
#include "games/hex/HexGame.h"
#include "games/hex/rules/HexKeptGame.h"
#include "games/hex/rules/HexShape.h"
#include "shell/AppLauncher.h"
#include "shell/catalog/GameCatalog.h"
#include "tests/shell/ScreenFixture.h"
#include "tests/shell/ShellRun.h"

namespace hex::screentest {

// A grid from rows of text as the rules print them: '.' empty, 'a' + type filled; blanks
// and the indent are ignored, each row holding its board cells from the left.
inline HexGrid gridOf(const std::vector<std::string>& rows) {
    HexGrid grid;
    for (int i = 0; i < kHexGridSize && i < int(rows.size()); ++i) {
        int j = std::max(0, i - 4);
        for (char c : rows[size_t(i)]) {
            if (c == ' ') continue;
            if (c != '.') grid.fill({i, j}, c - 'a');
            ++j;
        }
    }
    return grid;
}

// Every board cell filled with `type` but those of `empty`.
inline HexGrid fullBut(const std::vector<HexCell>& empty, int type = 13) {
    HexGrid grid;
    for (HexCell cell : allBoardCells())
        if (std::find(empty.begin(), empty.end(), cell) == empty.end()) grid.fill(cell, type);
    return grid;
}

// The platform generator behind the draw, on a generator of its own.
class LocalRandom : public HexRandomSource {
  public:
    LocalRandom(unsigned seed, int64_t now) : now_(now) { random_.srand(seed); }
    int32_t rand() override { return random_.rand(); }
    void srand(uint32_t seed) override { random_.srand(seed); }
    int64_t time() override { return now_; }

  private:
    engine::Random random_;
    int64_t now_;
};

// A seed of the platform's C-style generator after which the next draw gives none of
// `unwanted`, whichever whole second of the next few it is drawn in.
inline unsigned seedAvoiding(const std::vector<int>& unwanted) {
    const int64_t now = engine::Clock::instance().time();
    for (unsigned seed = 1;; ++seed) {
        bool good = true;
        for (int64_t t = now; t <= now + 1 && good; ++t) {
            LocalRandom random(seed, t);
            const int type = drawType(random);
            good = std::find(unwanted.begin(), unwanted.end(), type) == unwanted.end();
        }
        if (good) return seed;
    }
}

class HexScreens : public shelltest::ScreenFixture {
  protected:
    explicit HexScreens(engine::Size frame = {1080, 2340}) : ScreenFixture(frame) {
        model().loadStoredValues();  // the first run's defaults
        model().sound = true;
        model().languageCode = shell::kLanguageEnglish;
        // The pause overlay's replay opens the game through the list's wiring.
        shell::installGameCatalog();
    }

    HexGame* open() {
        h().runScreen(HexGame::createScene());
        h().step();
        return dynamic_cast<HexGame*>(h().runningScreen());
    }

    // The screen on a kept game: this board, these waiting pieces, this score.
    HexGame* resume(const HexGrid& grid, HexTrough trough, int32_t score = 0, int32_t high = 0) {
        model().isHexNew = false;
        const HexStoredBoard board = storeBoard(grid);
        std::copy(board.begin(), board.end(), model().hexBoard);
        for (int k = 0; k < kHexTroughSize; ++k) model().hexTrough[k] = trough[size_t(k)];
        model().hexScore = score;
        model().hexHigh = high;
        return open();
    }

    // Picks the piece of `slot` and drags its copy in `moves` steps until its hexagons lie
    // on the cells of the piece anchored at `anchor` (anchors off the board work the same
    // way: the copy goes where that piece would be). The finger stays down.
    engine::Vec2 pickAndDrag(HexGame* game, int slot, HexCell anchor, int moves = 6,
                             int finger = 0) {
        HexBlock* block = game->blockInSlot(slot);
        EXPECT_NE(block, nullptr) << "slot " << slot;
        if (!block) return {};
        const engine::Vec2 start = h().worldBox(block).center();
        h().touches().down(finger, start);
        h().step();
        if (game->dragCopy().empty()) return start;
        const HexCell first = shapeOf(block->blockType)[0];
        const engine::Vec2 target =
            game->cellCentre({anchor.row + first.row, anchor.column + first.column});
        const engine::Vec2 d = target - game->dragCopy().at(0)->position();
        engine::Vec2 at = start;
        for (int k = 1; k <= moves; ++k) {
            at = start + d * (float(k) / float(moves));
            h().touches().move(finger, at);
            h().step();
        }
        return at;
    }

    // A whole drag and release onto `anchor`, then time for the new piece to slide in.
    void place(HexGame* game, int slot, HexCell anchor) {
        const engine::Vec2 at = pickAndDrag(game, slot, anchor);
        h().touches().up(0, at);
        h().step(10);
    }

    int stored(const std::string& key) {
        return static_cast<int>(store().peek(key).value_or(-1000));
    }
};

}  // namespace hex::screentest
