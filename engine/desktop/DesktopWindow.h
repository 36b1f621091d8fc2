#pragma once
// The SDL window of the desktop program: portrait, resizable, titled with the app's name.
// It shows the software-rendered frame through the window surface (only the areas that
// changed while the window has the frame's size; scaled to fit, letterboxed, once resized)
// and hands SDL events to its EventTranslator for the program's input and lifecycle.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/Image.h"
#include "engine/desktop/EventTranslator.h"
#include "engine/desktop/ViewMapping.h"
#include "engine/render/PixelRect.h"

struct SDL_Window;
struct SDL_Surface;

namespace engine {

// The window size for an asked frame on a display whose usable area is `usable`: the frame
// itself when it fits, else the largest size of its proportions that does (whole pixels, at
// least one). The game's design units do not change; only pixels per unit do.
Size fitFrameToDisplay(Size frame, Size usable);

class DesktopWindow {
  public:
    using Events = WindowEvents;

    // Opens the video system and the window: `frame` pixels (made to fit the display unless
    // `fitDisplay` is false), else about 90 % of the display's height at 9 : 19.5. Null, with
    // a log line, when there is no display.
    static std::unique_ptr<DesktopWindow> open(std::string_view title, std::optional<Size> frame,
                                               bool fitDisplay = true);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // The window's drawing area when it opened: the frame size for the whole run.
    Size frameSize() const { return frame_; }
    // The design units the frame spans across, for mapping input.
    void setVisibleSize(Size visible) { visible_ = visible; }

    // Shows `frame`; `changed` are the areas that differ from the frame shown before (all
    // of it is shown after the window was uncovered or resized).
    void present(const Image& frame, std::span<const PixelRect> changed);
    // Handles every pending event; returns how many there were.
    int pumpEvents(const Events& events);
    // Sleeps until an event comes or `milliseconds` pass.
    void waitForEvents(int milliseconds);
    bool isMinimised() const { return input_.isMinimised(); }
    // Frames shown and pixels copied to the window so far.
    uint64_t presentedFrames() const { return presented_; }

  private:
    DesktopWindow(SDL_Window* window, Size frame);
    // The drawing area's mapping and how many of its pixels a window coordinate is.
    ViewMapping mapping(float& pointScale) const;

    SDL_Window* window_;
    Size frame_;
    Size visible_;
    SDL_Surface* frameSurface_ = nullptr;  // wraps the pixels of the frame shown last
    const uint8_t* framePixels_ = nullptr;
    SDL_Surface* converted_ = nullptr;  // the frame in the window's format, for scaling
    bool wholeNeeded_ = true;
    EventTranslator input_;
    uint64_t presented_ = 0;
};

}  // namespace engine
