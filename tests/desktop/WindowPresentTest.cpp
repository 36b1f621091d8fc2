// What the window shows, on SDL's dummy video driver (a window surface in memory, no display
// needed): the frame, whole at first and then through the areas that changed, its red and
// blue swapped into the window's format.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/desktop/DesktopWindow.h"
#include "engine/render/FrameRenderer.h"

namespace engine {
namespace {

// The pixels of the window titled `title`, as RGBA; empty when there is none.
std::vector<uint8_t> windowPixels(const std::string& title) {
    for (Uint32 id = 1; id < 256; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (!window || title != SDL_GetWindowTitle(window)) continue;
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface) return {};
        std::vector<uint8_t> pixels(size_t(surface->w) * size_t(surface->h) * 4);
        if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                              surface->pitch, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                              surface->w * 4) != 0)
            return {};
        return pixels;
    }
    return {};
}

// The first pixel whose colour differs between the window's pixels and the frame's (the
// window keeps no alpha), or the pixel count when none does.
size_t firstColourDifference(const std::vector<uint8_t>& shown, const Image& frame) {
    const size_t count = size_t(frame.width()) * size_t(frame.height());
    if (shown.size() != count * 4) return 0;
    const uint8_t* want = frame.pixels().data();
    for (size_t i = 0; i < count; ++i)
        if (!std::equal(&shown[i * 4], &shown[i * 4 + 3], want + i * 4)) return i;
    return count;
}

TEST(DesktopWindow, ShowsTheFrameThroughTheAreasThatChanged) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    std::unique_ptr<DesktopWindow> window = DesktopWindow::open("present", Size{100, 200});
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    ASSERT_TRUE(window);
    const Size pixels = window->frameSize();
    ASSERT_EQ(pixels, (Size{100, 200}));

    FrameRenderer renderer(pixels, 1.0f);
    // A backdrop that stays and a few squares of every colour that move and fade.
    std::mt19937 rng(17);
    struct Square {
        Rect rect;
        Color color;
    };
    std::vector<Square> squares;
    for (int i = 0; i < 6; ++i)
        squares.push_back({{float(rng() % 90), float(rng() % 190), 12, 9},
                           {uint8_t(rng()), uint8_t(rng()), uint8_t(rng())}});
    for (int frame = 0; frame < 40; ++frame) {
        for (Square& s : squares) {
            s.rect.origin += Vec2{float(rng() % 7) - 3, float(rng() % 7) - 3};
            if (rng() % 5 == 0) s.color.r = uint8_t(rng());
        }
        DisplayList& list = renderer.beginFrame();
        list.fillRect({5, 5, 90, 190}, {40, 90, 200}, 255);
        for (const Square& s : squares) list.fillRect(s.rect, s.color, uint8_t(150 + frame));
        const std::vector<PixelRect>& changed = renderer.finishFrame();
        if (frame > 0) {
            ASSERT_FALSE(changed.empty());
            ASSERT_LT(renderer.redrawnPixels(), 100 * 200 / 2) << "frame " << frame;
        }
        window->present(renderer.image(), changed);
        const size_t at = firstColourDifference(windowPixels("present"), renderer.image());
        ASSERT_EQ(at, size_t(pixels.width * pixels.height))
            << "frame " << frame << ": the window differs at " << at % 100 << ", " << at / 100;
    }
    EXPECT_EQ(window->presentedFrames(), 40u);
}

}  // namespace
}  // namespace engine
