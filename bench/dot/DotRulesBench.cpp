// The dot-linking game's hot paths: one settling turn on the largest board with fire, ice and
// anchors (clearing, ice hits, gravity across blanks, refill, anchors leaving, fire spreading),
// and the level checker's bots playing whole levels.

#include <benchmark/benchmark.h>

#include "games/dot/rules/DotBot.h"
#include "games/dot/rules/DotLevel.h"

namespace {

// An 8 x 8 board: anchors in the top row over a column of one colour, ice along the bottom,
// fires in the corners, blanks in the middle.
dot::DotLevelSpec busyBoard() {
    dot::DotLevelSpec s;
    s.rows = s.cols = 8;
    s.moves = 50;
    s.type = 123460;
    s.typeCount = 5;
    s.sink = 3;
    s.count = 2;
    s.need = {6050, 7008, 0, 0, 0};
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) s.layout[r][c] = c == 3 ? 1 : 0;
        s.ice[0][c] = 1;
    }
    s.layout[7][3] = s.layout[7][5] = dot::kLayoutAnchor;
    s.layout[0][0] = s.layout[0][7] = dot::kLayoutFire;
    s.ice[0][0] = s.ice[0][7] = 1;
    s.layout[4][1] = s.layout[4][6] = dot::kLayoutBlank;
    return s;
}

void BM_SettlingTurnOnTheLargestBoard(benchmark::State& state) {
    const dot::DotLevelSpec spec = busyBoard();
    dot::DotPlay start;
    start.start(spec, dot::seededDotRandom(1));
    dot::DotPath path;
    for (int r = 0; r < 7; ++r) path.enter(start.board(), {r, 3});
    for (auto _ : state) {
        dot::DotPlay play = start;
        benchmark::DoNotOptimize(play.release(path));
    }
}
BENCHMARK(BM_SettlingTurnOnTheLargestBoard);

// Levels won per second by the bot (one game of each sampled level per iteration).
void BM_BotPlaysLevels(benchmark::State& state) {
    std::uint64_t seed = 0;
    int won = 0;
    int played = 0;
    for (auto _ : state) {
        for (int level = 0; level < dot::kDotLevels; level += 12) {
            won += dot::DotBot::wins(dot::dotLevelSpec(level), ++seed, dot::DotBot::itemsOn(level));
            ++played;
        }
    }
    state.counters["levels_won"] = benchmark::Counter(won, benchmark::Counter::kIsRate);
    state.counters["levels_played"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotPlaysLevels)->Unit(benchmark::kMillisecond);

// The careful bot (each link played a few turns ahead) on the hardest anchor level set by
// hand: games per second.
void BM_CarefulBotPlaysLevel13(benchmark::State& state) {
    std::uint64_t seed = 0;
    int won = 0;
    for (auto _ : state)
        won += dot::DotBot::wins(dot::dotLevelSpec(13), ++seed, dot::DotBot::itemsOn(13),
                                 dot::DotBotCare::Careful);
    state.counters["won"] = benchmark::Counter(won, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CarefulBotPlaysLevel13)->Unit(benchmark::kMillisecond);

}  // namespace
