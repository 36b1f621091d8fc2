// One window frame of each measured screen (BenchScreens.h) at the default window size
// (498 x 1080) and at 1080 x 2340: the frame's game logic, drawing into the display list,
// the comparison with the frame before and the rasterising of what changed, as the desktop
// window does it (showing the picture in the window is not counted). Headless, on the
// generated resources; the counter redrawn_px is the pixels rasterised by the last frame,
// mean_redrawn_px and mean_rects those of an average frame and how many rectangles it redrew.
//
// BM_ScreenFrameCold measures the animated screens' frame with the caches emptied before
// each one (64 MB read and written outside the timing), as a window frame meets them: the
// program sleeps between frames while the display server and other programs run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bench/desktop/BenchScreens.h"
#include "engine/render/FrameRenderer.h"

namespace {

// Pushes the frame's pictures, the scene's data and the code out of the caches.
void evictCaches() {
    static std::vector<char> other(size_t(64) << 20, 1);
    for (size_t i = 0; i < other.size(); i += 64) other[i] = char(other[i] + 1);
    benchmark::DoNotOptimize(other.data());
    benchmark::ClobberMemory();
}

void BM_ScreenFrame(benchmark::State& state, std::string_view screen, engine::Size frame,
                    bool cold) {
    benchscreens::HeadlessScreen open(screen, frame);
    if (!open.opened()) {
        state.SkipWithError("the screen cannot be opened");
        return;
    }
    // A second in, past the set-up's own moves.
    for (int i = 0; i < 60; ++i) open.nextFrame();
    long long redrawn = 0, rects = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            evictCaches();
            state.ResumeTiming();
        }
        rects += (long long)open.nextFrame().size();
        redrawn += open.renderer().redrawnPixels();
    }
    state.counters["redrawn_px"] = double(open.renderer().redrawnPixels());
    // The pixels and rectangles of an average frame: moving screens vary frame to frame.
    const double frames = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["mean_redrawn_px"] = double(redrawn) / frames;
    state.counters["mean_rects"] = double(rects) / frames;
}

// Working out the redrawn region of many changed areas: a few sprites, a cloud of sparks,
// a whole list scrolled (random areas of up to 200 pixels a side in a 1080 x 2340 frame).
void BM_RedrawRegion(benchmark::State& state) {
    std::mt19937 rng(3);
    std::vector<engine::PixelRect> rects;
    for (int i = 0; i < state.range(0); ++i)
        rects.push_back(
            {int(rng() % 1080), int(rng() % 2340), 1 + int(rng() % 200), 1 + int(rng() % 200)});
    size_t count = 0;
    for (auto _ : state) count = engine::FrameRenderer::regionOf(rects, 16).size();
    state.counters["rects"] = double(count);
}
BENCHMARK(BM_RedrawRegion)->Arg(8)->Arg(64)->Arg(256)->Arg(4096)->Unit(benchmark::kMicrosecond);

const bool registered = [] {
    for (bool cold : {false, true})
        // The still screens draw nothing a frame, cold or not.
        for (std::string_view screen :
             cold ? benchscreens::animatedScreenNames() : benchscreens::screenNames()) {
            for (engine::Size frame : {engine::Size{498, 1080}, engine::Size{1080, 2340}}) {
                const std::string name =
                    std::string(cold ? "BM_ScreenFrameCold/" : "BM_ScreenFrame/") +
                    std::string(screen) + "/" + std::to_string(int(frame.width)) + "x" +
                    std::to_string(int(frame.height));
                auto* bench =
                    benchmark::RegisterBenchmark(name.c_str(), BM_ScreenFrame, screen, frame, cold);
                bench->Unit(benchmark::kMicrosecond);
                // Each cold frame also costs the eviction's 10 ms or so, not timed.
                if (cold) bench->MinTime(0.1);
            }
        }
    return true;
}();

}  // namespace
