// The pin circle bot over the level tables: every one of the 300 levels won through the
// game's own rules at 60 frames a second (what the level generator and the tests pay), a few
// single levels, and one frame of a full circle.

#include <benchmark/benchmark.h>

#include "games/pin/rules/PinBot.h"
#include "games/pin/rules/PinPlay.h"
#include "games/pin/rules/PinTables.h"

namespace {

void BM_BotWinsEveryLevel(benchmark::State& state) {
    int won = 0;
    for (auto _ : state) {
        won = 0;
        for (int number = 1; number <= pin::kPinLevelCount; ++number)
            won += pin::winPinLevel(pin::pinLevelRow(number)).won;
        benchmark::DoNotOptimize(won);
    }
    state.counters["won"] = won;
    state.counters["levels/s"] = benchmark::Counter(
        pin::kPinLevelCount * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotWinsEveryLevel)->Unit(benchmark::kMillisecond);

void BM_BotWinsLevel(benchmark::State& state) {
    const pin::PinLevel level = pin::pinLevelRow(static_cast<int>(state.range(0)));
    int frames = 0;
    for (auto _ : state) {
        const pin::PinBotRun run = pin::winPinLevel(level);
        frames = run.frames;
        benchmark::DoNotOptimize(run.won);
    }
    state.counters["game frames"] = frames;
}
BENCHMARK(BM_BotWinsLevel)->Arg(1)->Arg(89)->Arg(151)->Arg(300)->Unit(benchmark::kMicrosecond);

// One frame of play on the last level with its 36 pins landed and the circle at 20 ticks a
// frame: what the play screen spends on the rules each frame.
void BM_FrameOfAFullCircle(benchmark::State& state) {
    pin::PinLevel level = pin::pinLevelRow(300);
    level.count1 = 37;  // one more than lands, so the game goes on
    const pin::PinBotRun run = pin::playPinLevel(pin::pinLevelRow(300), 9.9f);
    pin::PinPlay play(level);
    size_t next = 0;
    for (int frame = 0; frame < run.frames; ++frame) {
        if (next < run.shotFrames.size() && run.shotFrames[next] == frame) play.shoot(), ++next;
        play.advanceFrame(pin::kPinFrameSeconds);
    }
    for (auto _ : state) {
        pin::PinPlay copy = play;
        copy.advanceFrame(pin::kPinFrameSeconds);
        benchmark::DoNotOptimize(copy.circle().data());
    }
    state.counters["pins"] = static_cast<double>(play.circle().size());
}
BENCHMARK(BM_FrameOfAFullCircle);

}  // namespace
