/*
 * Opens an SDL window, copies software-rendered frames to its surface and feeds SDL events to the
 * translator. open() starts the video system, settles the size and constructs the object, whose
 * destructor shuts the same system down. present() has two paths: changed rectangles alone when
 * window and frame match pixel for pixel, or a full repaint with bars. The flag wholeNeeded_
 * forces the second path and is cleared only once that has run. Input uses the same frame and
 * visible sizes, through mapping().
 */
#include "engine/desktop/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/base/Log.h"

namespace engine {

namespace {

// A phone's proportions.
constexpr float kWidthShare = 9.0f / 19.5f;
constexpr float kDisplayShare = 0.9f;

Size usableDisplayArea();

// With a usable height of 1024 this gives 921 high (90 % rounded down) and 425 wide. The lower
// bounds equal the window's minimum size set in open().
Size defaultFrame() {
    const float h = std::max(195.0f, std::floor(usableDisplayArea().height * kDisplayShare));
    return {std::max(90.0f, std::floor(h * kWidthShare)), h};
}

// Copies a rectangle of the frame (RGBA bytes) to a window surface of 32-bit pixels with
// blue in the lowest byte (XRGB or ARGB, what X11 windows have) as SDL's blit would (the
// unused byte 0, an alpha copied): the swap of red and blue four pixels at a time, several
// times quicker than SDL's general blitter. False for any other window format.
bool copyToWindow(const Image& frame, const PixelRect& r, SDL_Surface* target) {
    const uint32_t format = target->format->format;
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return false;
    // A zero mask clears the top byte for the format without alpha; the other mask lets the
    // frame's alpha through.
    const uint32_t alphaMask = format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0;
    // Clipped to both the frame and the window, so neither buffer is accessed outside its bounds.
    const PixelRect area = r.intersect(
        {0, 0, std::min(frame.width(), target->w), std::min(frame.height(), target->h)});
    // Nothing to copy counts as success, so the caller does not fall back to SDL's blit.
    if (area.empty()) return true;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    const uint8_t* from = frame.pixels().data();
    auto* to = static_cast<uint8_t*>(target->pixels);
    for (int y = area.y; y < area.bottom(); ++y) {
        const uint8_t* in = from + (size_t(y) * size_t(frame.width()) + size_t(area.x)) * 4;
        // Window rows advance by the surface's pitch, which may include padding, while frame rows
        // are exactly four bytes per pixel.
        uint8_t* out = to + size_t(y) * size_t(target->pitch) + size_t(area.x) * 4;
        int x = 0;
#if defined(__SSE2__)
        // The bytes 11 22 33 44 (hex, RGBA) load as 0x44332211. Green and alpha stay in place, red
        // moves up 16 bits and blue down 16, giving 0x44112233 with the alpha mask set.
        const __m128i keep = _mm_set1_epi32(int(0x0000FF00u | alphaMask));
        const __m128i low = _mm_set1_epi32(0xFF);
        for (; x + 4 <= area.width; x += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x * 4));
            const __m128i red = _mm_slli_epi32(_mm_and_si128(p, low), 16);
            const __m128i blue = _mm_and_si128(_mm_srli_epi32(p, 16), low);
            const __m128i q = _mm_or_si128(_mm_and_si128(p, keep), _mm_or_si128(red, blue));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4), q);
        }
#endif
        // Finishes what the groups of four leave: at width 10 they cover 8 pixels and this loop
        // the last 2. Without SSE2 it does the whole row.
        for (; x < area.width; ++x) {
            const uint8_t* p = in + x * 4;
            const uint32_t q = (uint32_t(p[3]) << 24 & alphaMask) | uint32_t(p[0]) << 16 |
                               uint32_t(p[1]) << 8 | p[2];
            std::memcpy(out + x * 4, &q, 4);
        }
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    return true;
}

Size usableDisplayArea() {
    SDL_Rect usable{0, 0, 1280, 1024};
    // The full display bounds stand in when the usable area cannot be read; the initial 1280 x
    // 1024 remains if neither call fills the rectangle.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    return {float(usable.w), float(usable.h)};
}

}  // namespace

Size fitFrameToDisplay(Size frame, Size usable) {
    if (usable.width <= 0 || usable.height <= 0) return frame;
    if (frame.width <= usable.width && frame.height <= usable.height) return frame;
    // The tighter side decides: a 1000 x 2000 frame on a 1920 x 1000 area gets scale 0.5 and
    // becomes 500 x 1000.
    const float scale = std::min(usable.width / frame.width, usable.height / frame.height);
    return {std::max(1.0f, std::floor(frame.width * scale)),
            std::max(1.0f, std::floor(frame.height * scale))};
}

std::unique_ptr<DesktopWindow> DesktopWindow::open(std::string_view title,
                                                   std::optional<Size> frame, bool fitDisplay) {
    // The program handles SIGINT and SIGTERM itself (quitting saves first).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window surface is written directly; no GPU path needed to show it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Keeps SDL from making touch events out of the mouse and mouse events out of touches, so one
    // press does not arrive twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logf(LogLevel::Error, "engine", "no window: %s", SDL_GetError());
        return nullptr;
    }
    Size size = frame ? *frame : defaultFrame();
    if (frame && fitDisplay) {
        const Size fitted = fitFrameToDisplay(size, usableDisplayArea());
        if (fitted != size) {
            logf(LogLevel::Info, "engine",
                 "a %d x %d frame does not fit the display: the window is %d x %d", int(size.width),
                 int(size.height), int(fitted.width), int(fitted.height));
        }
        size = fitted;
    }
    // SDL needs a null-terminated title, which a string_view does not guarantee.
    const std::string name(title);
    SDL_Window* window =
        SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         int(size.width), int(size.height), SDL_WINDOW_RESIZABLE);
    if (!window) {
        logf(LogLevel::Error, "engine", "no window: %s", SDL_GetError());
        // Balances the successful start above, since no DesktopWindow exists yet whose destructor
        // would do it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 90, 195);
    int w = 0, h = 0;
    // The size is read back because the window system may grant another one than was asked for.
    SDL_GetWindowSize(window, &w, &h);
    return std::unique_ptr<DesktopWindow>(
        new DesktopWindow(window, {float(std::max(1, w)), float(std::max(1, h))}));
}

DesktopWindow::DesktopWindow(SDL_Window* window, Size frame)
    : window_(window), frame_(frame), visible_(frame) {
    logf(LogLevel::Info, "engine", "window of %d x %d pixels", int(frame.width), int(frame.height));
}

DesktopWindow::~DesktopWindow() {
    // This surface only wraps the frame's pixels, so freeing it leaves the image's own buffer
    // alone.
    if (frameSurface_) SDL_FreeSurface(frameSurface_);
    if (converted_) SDL_FreeSurface(converted_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

ViewMapping DesktopWindow::mapping(float& pointScale) const {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    // Falls back to window coordinates when no pixel size is known. On a high-density display, a
    // window 400 wide with 800 pixels gives a pointScale of 2.
    if (pw <= 0 || ph <= 0) pw = w, ph = h;
    pointScale = w > 0 ? float(pw) / float(w) : 1.0f;
    return {frame_, {float(pw), float(ph)}, visible_};
}

void DesktopWindow::present(const Image& frame, std::span<const PixelRect> changed) {
    // Fetched on every call because a resize invalidates the earlier window surface.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) {
        logOnce(LogLevel::Warn, "engine", "window-surface",
                std::string("the window cannot be drawn on: ") + SDL_GetError());
        return;
    }
    // The wrapper is reused only while the buffer address and dimensions match; otherwise it would
    // point at old pixels or read them with the wrong row length.
    if (!frameSurface_ || framePixels_ != frame.pixels().data() ||
        frameSurface_->w != frame.width() || frameSurface_->h != frame.height()) {
        if (frameSurface_) SDL_FreeSurface(frameSurface_);
        framePixels_ = frame.pixels().data();
        frameSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(framePixels_), frame.width(), frame.height(), 32,
            frame.width() * 4, SDL_PIXELFORMAT_RGBA32);
        if (!frameSurface_) return;
        // Copies pixels as they are; blending would mix translucent ones with what the window
        // showed before.
        SDL_SetSurfaceBlendMode(frameSurface_, SDL_BLENDMODE_NONE);
        wholeNeeded_ = true;
    }
    if (input_.takeWholeNeeded()) wholeNeeded_ = true;
    if (changed.empty() && !wholeNeeded_) return;

    const PixelRect area = ViewMapping{{float(frame.width()), float(frame.height())},
                                       {float(target->w), float(target->h)},
                                       visible_}
                               .frameArea();
    const bool oneToOne = area == PixelRect{0, 0, frame.width(), frame.height()} &&
                          target->w == frame.width() && target->h == frame.height();
    if (oneToOne && !wholeNeeded_) {
        std::vector<SDL_Rect> rects;
        rects.reserve(changed.size());
        for (const PixelRect& r : changed) {
            SDL_Rect rect{r.x, r.y, r.width, r.height};
            // SDL_BlitSurface writes the clipped result into its destination rectangle, so a copy
            // is passed and rect stays intact for the update list.
            SDL_Rect dest = rect;
            if (!copyToWindow(frame, r, target))
                SDL_BlitSurface(frameSurface_, &rect, target, &dest);
            rects.push_back(rect);
        }
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
        ++presented_;
        return;
    }
    // Everything: the frame (scaled to fit when the window was resized) and black bars.
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_Rect dest{area.x, area.y, area.width, area.height};
    if (area == PixelRect{0, 0, frame.width(), frame.height()}) {
        if (!copyToWindow(frame, area, target))
            SDL_BlitSurface(frameSurface_, nullptr, target, &dest);
    } else if (area.width == frame.width() && area.height == frame.height()) {
        // Same size but shifted: copyToWindow writes to the coordinates it reads from, so an
        // offset needs SDL's blit.
        SDL_BlitSurface(frameSurface_, nullptr, target, &dest);
    } else {
        // The converted copy is kept between frames and rebuilt only when the window's format or
        // the frame's size changes.
        if (!converted_ || converted_->format->format != target->format->format ||
            converted_->w != frame.width() || converted_->h != frame.height()) {
            if (converted_) SDL_FreeSurface(converted_);
            converted_ = SDL_CreateRGBSurfaceWithFormat(0, frame.width(), frame.height(), 32,
                                                        target->format->format);
        }
        if (converted_) SDL_BlitSurface(frameSurface_, nullptr, converted_, nullptr);
        // Linear scaling reads better than the nearest pixel; it needs one format.
        if (!converted_ || SDL_SoftStretchLinear(converted_, nullptr, target, &dest) != 0)
            SDL_BlitScaled(frameSurface_, nullptr, target, &dest);
    }
    SDL_UpdateWindowSurface(window_);
    wholeNeeded_ = false;
    ++presented_;
}

int DesktopWindow::pumpEvents(const Events& events) {
    SDL_Event event;
    int handled = 0;
    while (SDL_PollEvent(&event)) {
        ++handled;
        float pointScale = 1;
        // Recomputed for each event, so those handled after a resize use the window's current
        // size.
        const ViewMapping map = mapping(pointScale);
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        input_.handle(event, map, pointScale, {float(x), float(y)}, events);
    }
    return handled;
}

void DesktopWindow::waitForEvents(int milliseconds) {
    // The null pointer leaves the event queued for pumpEvents. Negative times are raised to 0
    // because SDL takes -1 as waiting without limit.
    SDL_WaitEventTimeout(nullptr, std::max(0, milliseconds));
}

}  // namespace engine
