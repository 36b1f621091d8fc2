#include "engine/desktop/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

// A phone's proportions.
constexpr float kWidthShare = 9.0f / 19.5f;
constexpr float kDisplayShare = 0.9f;

Size defaultFrame() {
    SDL_Rect usable{0, 0, 1280, 1024};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const float h = std::max(195.0f, std::floor(float(usable.h) * kDisplayShare));
    return {std::max(90.0f, std::floor(h * kWidthShare)), h};
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(std::string_view title,
                                                   std::optional<Size> frame) {
    // The program handles SIGINT and SIGTERM itself (quitting saves first).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window surface is written directly; no GPU path needed to show it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logf(LogLevel::Error, "engine", "no window: %s", SDL_GetError());
        return nullptr;
    }
    const Size size = frame ? *frame : defaultFrame();
    const std::string name(title);
    SDL_Window* window =
        SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         int(size.width), int(size.height), SDL_WINDOW_RESIZABLE);
    if (!window) {
        logf(LogLevel::Error, "engine", "no window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 90, 195);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return std::unique_ptr<DesktopWindow>(
        new DesktopWindow(window, {float(std::max(1, w)), float(std::max(1, h))}));
}

DesktopWindow::DesktopWindow(SDL_Window* window, Size frame)
    : window_(window), frame_(frame), visible_(frame) {
    logf(LogLevel::Info, "engine", "window of %d x %d pixels", int(frame.width), int(frame.height));
}

DesktopWindow::~DesktopWindow() {
    if (frameSurface_) SDL_FreeSurface(frameSurface_);
    if (converted_) SDL_FreeSurface(converted_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

ViewMapping DesktopWindow::mapping() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {frame_, {float(w), float(h)}, visible_};
}

void DesktopWindow::present(const Image& frame, std::span<const PixelRect> changed) {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) {
        logOnce(LogLevel::Warn, "engine", "window-surface",
                std::string("the window cannot be drawn on: ") + SDL_GetError());
        return;
    }
    if (!frameSurface_ || framePixels_ != frame.pixels().data() ||
        frameSurface_->w != frame.width() || frameSurface_->h != frame.height()) {
        if (frameSurface_) SDL_FreeSurface(frameSurface_);
        framePixels_ = frame.pixels().data();
        frameSurface_ = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(framePixels_), frame.width(), frame.height(), 32,
            frame.width() * 4, SDL_PIXELFORMAT_RGBA32);
        if (!frameSurface_) return;
        SDL_SetSurfaceBlendMode(frameSurface_, SDL_BLENDMODE_NONE);
        wholeNeeded_ = true;
    }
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
            SDL_Rect dest = rect;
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
    if (area.width == frame.width() && area.height == frame.height()) {
        SDL_BlitSurface(frameSurface_, nullptr, target, &dest);
    } else {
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

Vec2 DesktopWindow::windowPixels(float x, float y) const {
    // Without high-density displays window coordinates are drawing-area pixels; where they
    // differ, scale.
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    if (w > 0 && h > 0 && pw > 0 && ph > 0)
        return {x * float(pw) / float(w), y * float(ph) / float(h)};
    return {x, y};
}

void DesktopWindow::touch(const Events& events, TouchPhase phase, int id, Vec2 windowPixel) {
    if (!events.touch) return;
    ViewMapping map = mapping();
    int pw = 0, ph = 0;
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    if (pw > 0 && ph > 0) map.window = {float(pw), float(ph)};
    events.touch(TouchEvent{phase, {TouchPoint{id, map.toDesign(windowPixel)}}});
}

int DesktopWindow::fingerId(int64_t sdlFinger, bool create) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    const int id = nextFinger_++;
    fingers_[sdlFinger] = id;
    return id;
}

void DesktopWindow::pumpEvents(const Events& events) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, events);
}

void DesktopWindow::waitForEvents(int milliseconds) {
    SDL_WaitEventTimeout(nullptr, std::max(0, milliseconds));
}

void DesktopWindow::handle(const SDL_Event& e, const Events& events) {
    auto call = [](const std::function<void()>& f) {
        if (f) f();
    };
    switch (e.type) {
        case SDL_QUIT:
            call(events.quit);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (!minimised_) {
                        minimised_ = true;
                        if (mouseDown_) {
                            mouseDown_ = false;  // the background cancels it
                        }
                        call(events.background);
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    wholeNeeded_ = true;
                    if (minimised_) {
                        minimised_ = false;
                        call(events.foreground);
                    }
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    wholeNeeded_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    mouseDown_ = false;
                    fingers_.clear();
                    call(events.focusLost);
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    if (mouseDown_) {
                        mouseDown_ = false;
                        int x = 0, y = 0;
                        SDL_GetMouseState(&x, &y);
                        touch(events, TouchPhase::Cancelled, 0, windowPixels(float(x), float(y)));
                    }
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (mouseDown_) break;
            mouseDown_ = true;
            touch(events, TouchPhase::Began, 0, windowPixels(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            touch(events, TouchPhase::Moved, 0, windowPixels(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (!mouseDown_) break;
            mouseDown_ = false;
            touch(events, TouchPhase::Ended, 0, windowPixels(float(e.button.x), float(e.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int pw = 0, ph = 0;
            SDL_GetWindowSizeInPixels(window_, &pw, &ph);
            const Vec2 at{e.tfinger.x * float(pw), e.tfinger.y * float(ph)};
            const bool down = e.type == SDL_FINGERDOWN;
            const int id = fingerId(int64_t(e.tfinger.fingerId), down);
            if (id < 0) break;  // a finger that began before focus was lost
            if (e.type == SDL_FINGERUP) fingers_.erase(int64_t(e.tfinger.fingerId));
            touch(events,
                  down                     ? TouchPhase::Began
                  : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                           : TouchPhase::Moved,
                  id, at);
            break;
        }
        case SDL_TEXTINPUT:
            if (events.text) events.text(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_BACKSPACE && events.key) events.key(EditKey::Backspace);
            if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                events.key)
                events.key(EditKey::Enter);
            if (e.key.keysym.sym == SDLK_r && !e.key.repeat && (e.key.keysym.mod & KMOD_CTRL) == 0)
                call(events.rewardKey);
            break;
        default:
            break;
    }
}

}  // namespace engine
