// One frame's update over a screen of 2,000 sprites, each running an action, a quarter of
// them with timers as well (goal: under 0.5 ms a frame).
#include <benchmark/benchmark.h>

#include "engine/app/Engine.h"
#include "engine/core/Actions.h"
#include "engine/core/Canvas.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"

namespace {

using namespace engine;

constexpr int kSprites = 2000;

// A canvas that only counts what it is handed, to time the tree walk on its own.
class CountingCanvas : public Canvas {
  public:
    void drawTriangles(const Image*, std::span<const Vertex> v, BlendMode) override {
        // The running total gives the benchmark a result to keep; with clips ignored, little
        // beyond the walk itself is timed.
        vertices += v.size();
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    size_t vertices = 0;
};

// The callbacks keep the pointer to the caller's counter, so that counter must outlive every frame
// run on this screen.
Screen* buildScreen(int* fired) {
    Screen* screen = Screen::create();
    ScreenRunner::instance().runFirst(screen);
    auto sheet = makeStrong<Image>(256, 256, "sheet.png");
    auto frame = makeStrong<SpriteFrame>(sheet, Rect{0, 0, 32, 32}, "cell.png");
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s = Sprite::create(frame);
        // Integer division gives the row in a grid of 40 columns and 50 rows: sprite 85 is in
        // column 5, row 2, at (125, 80).
        s->setPosition(float(i % 40) * 25, float(i / 40) * 40);
        // Three orders are mixed among siblings, so the drawing order differs from the order of
        // adding.
        screen->addChild(s, i % 3);
        // Each action loops forever, so the load does not fall off however many frames are
        // measured. 500 sprites take each case.
        switch (i % 4) {
            case 0:
                s->begin(
                    LoopForever::of(Chain::of(Move::by(0.5, {10, 0}), Move::by(0.5, {-10, 0}))));
                break;
            case 1:
                s->begin(LoopForever::of(Turn::by(1.0, 360)));
                break;
            case 2:
                // The closing Call makes this quarter run a callback as well, once per loop of 0.6
                // seconds.
                s->begin(LoopForever::of(Chain::of(Scale::to(0.3, 1.2f), Scale::to(0.3, 1.f),
                                                   Call::of([fired] { ++*fired; }))));
                break;
            default:
                s->begin(LoopForever::of(Chain::of(Fade::to(0.4, 100), Fade::in(0.4))));
                break;
        }
        // Sprites 0, 8, 16 and so on get the interval 0.0 and sprites 4, 12, 20 and so on 0.1,
        // which makes 250 timers of each.
        if (i % 4 == 0)
            Scheduler::instance().every(
                s, "tick", [fired](float) { ++*fired; }, i % 8 == 0 ? 0.0 : 0.1);
    }
    return screen;
}

void BM_FrameUpdate2000Sprites(benchmark::State& state) {
    Engine engine;
    int fired = 0;
    buildScreen(&fired);
    engine.runFrame(1.0 / 60);  // drains the start-up pool
    for (auto _ : state) engine.runFrame(1.0 / 60);
    benchmark::DoNotOptimize(fired);
    state.counters["sprites"] = kSprites;
}
BENCHMARK(BM_FrameUpdate2000Sprites)->Unit(benchmark::kMicrosecond);

void BM_FrameUpdateAndTreeWalk2000Sprites(benchmark::State& state) {
    Engine engine;
    int fired = 0;
    buildScreen(&fired);
    engine.runFrame(1.0 / 60);
    CountingCanvas canvas;
    // Handing over a canvas adds the walk of the tree to the update, so the difference from the
    // benchmark above is the cost of that walk.
    for (auto _ : state) engine.runFrame(1.0 / 60, &canvas);
    benchmark::DoNotOptimize(canvas.vertices);
}
BENCHMARK(BM_FrameUpdateAndTreeWalk2000Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Leaving such a screen: the frame that replaces it stops every action and timer.
void BM_ReplaceScreenOf2000Sprites(benchmark::State& state) {
    Engine engine;
    int fired = 0;
    for (auto _ : state) {
        // Filling the screen is kept off the clock; only the frame that swaps it out is timed.
        state.PauseTiming();
        if (!ScreenRunner::instance().runningScreen()) {
            buildScreen(&fired);
        } else {
            Screen* next = Screen::create();
            ScreenRunner::instance().replace(next);
            // A replacement takes effect in a frame, so this one makes the new screen the running
            // one before it is filled.
            engine.runFrame(1.0 / 60);
            // Fill the new screen as buildScreen does.
            auto sheet = makeStrong<Image>(256, 256, "sheet.png");
            auto frame = makeStrong<SpriteFrame>(sheet, Rect{0, 0, 32, 32}, "cell.png");
            for (int i = 0; i < kSprites; ++i) {
                Sprite* s = Sprite::create(frame);
                next->addChild(s);
                s->begin(LoopForever::of(Turn::by(1.0, 360)));
                if (i % 4 == 0)
                    Scheduler::instance().every(
                        s, "tick", [&fired](float) { ++fired; }, 0.1);
            }
        }
        // One untimed frame lets the new actions and timers get going before they are stopped.
        engine.runFrame(1.0 / 60);
        // The empty screen is only queued here; the timed frame below does the swap.
        ScreenRunner::instance().replace(Screen::create());
        state.ResumeTiming();
        engine.runFrame(1.0 / 60);
    }
}
BENCHMARK(BM_ReplaceScreenOf2000Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace
