// The solitaire screen on the built resources, at a phone's 1080 x 2340: composing the faces
// of all 52 cards (each face is drawn into a render texture of its own when the card turns
// up), and one frame of a drag over a full table (a run of twelve cards follows the finger
// above the other six tableau piles, the stock, the waste and four foundations), drawn whole
// through the software renderer as a screenshot would (and its update alone, without the
// drawing).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/Harness.h"
#include "engine/core/ScreenRunner.h"
#include "engine/render/Screenshot.h"
#include "engine/resources/FileLocator.h"
#include "games/solitaire/CardSprite.h"
#include "games/solitaire/Pile.h"
#include "games/solitaire/SolitaireGame.h"
#include "shell/AppLauncher.h"
#include "shell/AtlasLoader.h"
#include "shell/GameModel.h"

namespace {

using namespace solitaire;

constexpr engine::Size kPhone{1080, 2340};

// A headless engine with the shell's sheets loaded, as the app leaves it at start-up.
struct Run {
    Run() {
        shell::GameModel::resetSharedModel();
        shell::AtlasLoader::destroyInstance();
        harness = std::make_unique<engine::Harness>(kPhone);
        engine::FileLocator::instance().setRoot(PLAYSHELF_RESOURCE_ROOT);
        engine::ScreenRunner::instance().setDesignResolution(shell::kDesignSize.width,
                                                             shell::kDesignSize.height);
        engine::FileLocator::instance().setSearchFolders(shell::resourceFolders("en.lproj"));
        shell::GameModel::shareModel()->loadFile();
        shell::GameModel::shareModel()->loadStoredValues();
    }
    ~Run() {
        harness.reset();
        shell::GameModel::resetSharedModel();
        shell::AtlasLoader::destroyInstance();
    }
    SolitaireGame* open() {
        harness->runScreen(SolitaireGame::createScene());
        harness->advance(0.3);
        return dynamic_cast<SolitaireGame*>(harness->runningScreen());
    }
    std::unique_ptr<engine::Harness> harness;
};

SolitaireCard up(int rank, int suit) {
    return {rank, suit, true};
}

void BM_ComposeAllFaces(benchmark::State& state) {
    Run run;
    SolitaireGame* game = run.open();
    std::vector<CardSprite*> cards;
    for (int n = 1; n <= kDeckSize; ++n)
        cards.push_back(game->cardOf(SolitaireCard::fromNumber(n)));
    for (auto _ : state) {
        for (CardSprite* card : cards) card->initCardFace();
        benchmark::DoNotOptimize(cards.back()->faceFrame.get());
        // The textures of the faces go with the frame's release.
        run.harness->step();
    }
    state.counters["faces"] = double(cards.size());
}
BENCHMARK(BM_ComposeAllFaces)->Unit(benchmark::kMillisecond);

// A frame of the drag, drawn whole when `draw` is set, else only its update (touch, actions,
// timers) as a window's renderer would be handed it.
void dragFrames(benchmark::State& state, bool draw) {
    Run run;
    SolitaireGame* game = run.open();
    // King to two of alternating colours on the first pile, the rest dealt out face up.
    SolitairePiles table;
    for (int r = 13; r >= 2; --r) table[4].push_back(up(r, r % 2 ? kSuitSpade : kSuitHeart));
    table[0] = {up(1, kSuitSpade)};
    table[1] = {up(1, kSuitHeart)};
    int k = 0;
    for (int suit : {kSuitDiamond, kSuitClub})
        for (int r = 1; r <= 13; ++r) table[size_t(5 + k++ % 6)].push_back(up(r, suit));
    for (int r = 13; r >= 2; --r)
        table[kStockPile].push_back({r, r % 2 ? kSuitHeart : kSuitSpade, false});
    game->layTable(table);
    run.harness->advance(0.3);
    engine::Harness& h = *run.harness;
    const engine::Rect king = h.worldBox(game->cardOf(up(13, kSuitSpade)));
    engine::Vec2 at{king.center().x, king.maxY() - 12};
    h.touches().down(0, at);
    h.step();
    // Back and forth across the table, 6 units a frame.
    const float startX = at.x;
    int frame = 0;
    for (auto _ : state) {
        const int phase = frame++ % 200;
        at.x = startX + 6.0f * float(phase < 100 ? phase : 200 - phase);
        h.touches().move(0, at);
        h.step();
        if (!draw) continue;
        engine::Strong<engine::Image> frame = engine::drawScreen(engine::ScreenRunner::instance());
        benchmark::DoNotOptimize(frame.get());
    }
    state.counters["held"] = double(game->selection().size());
    state.counters["king_dx"] =
        h.worldBox(game->cardOf(up(13, kSuitSpade))).center().x - king.center().x;
    h.touches().up(0, at);
}

void BM_FullTableDragFrame(benchmark::State& state) {
    dragFrames(state, true);
}
BENCHMARK(BM_FullTableDragFrame)->Unit(benchmark::kMillisecond);

void BM_FullTableDragUpdateOnly(benchmark::State& state) {
    dragFrames(state, false);
}
BENCHMARK(BM_FullTableDragUpdateOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
