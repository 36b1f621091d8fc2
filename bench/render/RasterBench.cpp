// Cost of software-rendering the pictures a frame is made of, at the sizes the window uses:
// a 1080 x 2340 frame of a 1000-unit-wide design (1.08 pixels per unit).

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/SoftwareCanvas.h"

namespace engine {
namespace {

// Turns design units into pixels: 1000 x 2167 units become 1080 x 2340.36, just enough to cover
// the last row of a 2340-pixel frame.
constexpr float kScale = 1.08f;

// A picture with smooth colour changes and, optionally, a soft transparent border.
Strong<Image> picture(int w, int h, bool softEdge) {
    auto image = makeStrong<Image>(w, h);
    // One pointer walks the whole buffer at four bytes a pixel, which relies on the rows following
    // each other without padding.
    uint8_t* p = image->pixels().data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, p += 4) {
            p[0] = uint8_t(x * 255 / w), p[1] = uint8_t(y * 255 / h), p[2] = 128;
            int a = 255;
            if (softEdge) {
                const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
                // Distances are fractions of the picture's size: up to 0.4 from the centre is
                // opaque, then alpha falls to 0 at 0.5. At 0.45 it is about 127. The corners lie
                // beyond 0.5 and stay clear.
                a = int(std::clamp((0.5f - std::sqrt(dx * dx + dy * dy)) * 2550.0f, 0.0f, 255.0f));
            }
            p[3] = uint8_t(a);
        }
    return image;
}

void sprite(Canvas& canvas, const Image* tex, const Rect& r, float rotation, uint8_t alpha,
            BlendMode blend = BlendMode::Normal) {
    // Moves the centre to the origin, turns and moves back, so that the sprite spins in place and
    // not about the design's origin.
    const Transform t = Transform::translation(r.center()) * Transform::rotation(rotation) *
                        Transform::translation(-r.center());
    canvas.drawQuad(tex, t.corners(r), {Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}},
                    Color::white(), alpha, blend);
}

void BM_FullScreenBackground(benchmark::State& state) {
    Image frame(1080, 2340);
    SoftwareCanvas canvas(frame, kScale);
    auto bg = picture(1000, 2167, false);
    for (auto _ : state) {
        // The picture is opaque and covers the frame, so the passes need no clearing between them.
        sprite(canvas, bg.get(), {0, 0, 1000, 2167}, 0, 255);
        benchmark::DoNotOptimize(frame.pixels().data());
    }
    // Counts frame pixels, so the reported rate is pixels per second.
    state.SetItemsProcessed(state.iterations() * 1080 * 2340);
}
BENCHMARK(BM_FullScreenBackground)->Unit(benchmark::kMillisecond);

void BM_FullScreenFlatColour(benchmark::State& state) {
    Image frame(1080, 2340);
    SoftwareCanvas canvas(frame, kScale);
    for (auto _ : state) {
        // Covers the same area as the background benchmark but without a texture, so the
        // difference between the two is the cost of the picture.
        canvas.fillRect({0, 0, 1000, 2167}, {30, 40, 50}, 255);
        benchmark::DoNotOptimize(frame.pixels().data());
    }
    state.SetItemsProcessed(state.iterations() * 1080 * 2340);
}
BENCHMARK(BM_FullScreenFlatColour)->Unit(benchmark::kMillisecond);

void BM_HundredSoftSprites(benchmark::State& state) {
    Image frame(1080, 2340);
    SoftwareCanvas canvas(frame, kScale);
    canvas.clear();
    auto tex = picture(128, 128, true);
    for (auto _ : state) {
        // Eight to a row: sprite 99 lands in column 3, row 12, at (360, 1920). Alpha 230 makes
        // even the opaque middles blend with what is below.
        for (int i = 0; i < 100; ++i)
            sprite(canvas, tex.get(), {float(i % 8) * 120, float(i / 8) * 160, 120, 120},
                   float(i * 7), 230);
        benchmark::DoNotOptimize(frame.pixels().data());
    }
}
BENCHMARK(BM_HundredSoftSprites)->Unit(benchmark::kMillisecond);

void BM_HundredAdditiveParticles(benchmark::State& state) {
    Image frame(1080, 2340);
    SoftwareCanvas canvas(frame, kScale);
    canvas.clear();
    auto tex = picture(32, 32, true);
    for (auto _ : state) {
        // Squares of 40 units only 8 apart overlap heavily: a point in the middle of the cluster
        // is drawn up to 25 times.
        for (int i = 0; i < 100; ++i)
            sprite(canvas, tex.get(), {500 + float(i % 10) * 8, 900 + float(i / 10) * 8, 40, 40}, 0,
                   160, BlendMode::Additive);
        benchmark::DoNotOptimize(frame.pixels().data());
    }
}
BENCHMARK(BM_HundredAdditiveParticles)->Unit(benchmark::kMicrosecond);

// A screen as the window keeps it: a full-screen background and 150 sprites, of which
// `moving` move each frame; the frame renderer redraws only around what moved.
void drawScreen(Canvas& canvas, const Image* background, const Image* tex, int frame, int moving) {
    sprite(canvas, background, {0, 0, 1000, 2167}, 0, 255);
    for (int i = 0; i < 150; ++i) {
        // Moving sprites creep right one unit a frame and jump back after 49, so they stay near
        // their places however long the run is.
        const float shift = i < moving ? float(frame % 50) : 0;
        sprite(canvas, tex, {float(i % 10) * 100 + shift, float(i / 10) * 140, 90, 90}, 0, 255);
    }
}

void BM_WindowFrame(benchmark::State& state) {
    const int moving = int(state.range(0));
    auto background = picture(1000, 2167, false);
    auto tex = picture(128, 128, true);
    FrameRenderer renderer({1080, 2340}, kScale);
    int frame = 0;
    // Drawn before the timing, so that the first timed frame already has a finished one to be
    // compared with.
    drawScreen(renderer.beginFrame(), background.get(), tex.get(), frame, moving);
    renderer.finishFrame();
    for (auto _ : state) {
        drawScreen(renderer.beginFrame(), background.get(), tex.get(), ++frame, moving);
        benchmark::DoNotOptimize(renderer.finishFrame().size());
    }
    // This is the last frame's count alone, not a mean.
    state.counters["redrawn_px"] = double(renderer.redrawnPixels());
}
// 0: a still screen (only the comparison); 1 and 5 sprites moving.
BENCHMARK(BM_WindowFrame)->Arg(0)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
