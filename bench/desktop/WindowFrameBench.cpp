// One window frame of the animated measured screens (BenchScreens.h) at both window sizes as
// the desktop program shows it, on SDL's dummy video driver (the window surface in memory):
// the frame's logic, drawing what changed and copying it to the window surface, which the
// one-frame benchmark of screen_frame_bench leaves out. Headless, on the generated resources.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/desktop/BenchScreens.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/render/FrameRenderer.h"

namespace {

void BM_WindowFrame(benchmark::State& state, std::string_view screen, engine::Size frame) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // The dummy display is small: the window keeps the frame's size all the same.
    std::unique_ptr<engine::DesktopWindow> window =
        engine::DesktopWindow::open("bench", frame, false);
    if (!window || window->frameSize() != frame) {
        state.SkipWithError("no window of the frame's size");
        return;
    }
    benchscreens::HeadlessScreen open(screen, frame);
    if (!open.opened()) {
        state.SkipWithError("the screen cannot be opened");
        return;
    }
    auto oneFrame = [&] {
        const std::vector<engine::PixelRect>& redrawn = open.nextFrame();
        window->present(open.renderer().image(), redrawn);
    };
    // A second in, past the set-up's own moves (and the first frame, shown whole).
    for (int i = 0; i < 60; ++i) oneFrame();
    for (auto _ : state) oneFrame();
}

const bool registered = [] {
    for (std::string_view screen : benchscreens::animatedScreenNames())
        for (engine::Size frame : {engine::Size{498, 1080}, engine::Size{1080, 2340}}) {
            const std::string name = "BM_WindowFrame/" + std::string(screen) + "/" +
                                     std::to_string(int(frame.width)) + "x" +
                                     std::to_string(int(frame.height));
            benchmark::RegisterBenchmark(name.c_str(), BM_WindowFrame, screen, frame)
                ->Unit(benchmark::kMicrosecond);
        }
    return true;
}();

}  // namespace
