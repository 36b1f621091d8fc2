#pragma once
// The screens whose drawing cost is measured, opened straight from the running game list so
// that a benchmark or a window run reaches them without playing: the ball sort win overlay,
// the bird flight ready screen and its play (flown by an autopilot that flaps through the
// gaps), the tile "well done" overlay, the hexagon play screen and the game list itself.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/app/Harness.h"
#include "engine/desktop/Application.h"
#include "engine/render/FrameRenderer.h"

namespace benchscreens {

// The names `open` takes, in the order of the measurements.
const std::vector<std::string_view>& screenNames();
// Those of them where something moves every frame.
const std::vector<std::string_view>& animatedScreenNames();

// Replaces the running screen (the shell started, the game list running) with `name`'s
// screen at once; false for an unknown name or a screen that cannot be built. "list" keeps
// the game list.
bool open(std::string_view name);

// One of the screens in a fresh headless program of `frame` pixels (English, the generated
// resources), with a renderer of that frame as the desktop window keeps one; the shared model
// and sheets are dropped before and after, so that each measurement starts alike.
class HeadlessScreen {
  public:
    HeadlessScreen(std::string_view name, engine::Size frame);
    ~HeadlessScreen();
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    // False when the program did not start or the screen could not be opened.
    bool opened() const { return renderer_.has_value(); }
    engine::FrameRenderer& renderer() { return *renderer_; }
    // Runs one frame of 1/60 s, drawn into the renderer; the areas it redrew.
    const std::vector<engine::PixelRect>& nextFrame();

  private:
    // Drops the shared state when made and when gone: first of the members, so before the
    // program starts and after it is gone.
    struct Fresh {
        Fresh();
        ~Fresh();
    };
    Fresh fresh_;
    engine::Harness harness_;
    std::unique_ptr<engine::Application> app_;
    std::optional<engine::FrameRenderer> renderer_;
};

}  // namespace benchscreens
