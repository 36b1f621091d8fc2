#pragma once
// The node-kind screen: one cell per drawable kind of the platform (colour layers, sprites
// with rotation, per-axis scale, flips, tint and opacity, frames cut from a sheet,
// nine-slices, TrueType, bitmap-font and character-map labels, draw nodes, progress bars,
// particles, render textures, a clipping scroll view, a slider, an edit box, buttons), and
// buttons that leave it through a fade and a slide. Its pictures are drawn in code, so it
// needs no resource but fonts. It was the program's first screen until the game list took
// over, and stays as the fixture of the renderer's tests (playshelf-nodekinds).

#include <memory>

#include "engine/core/Screen.h"
#include "engine/desktop/Application.h"

namespace engine {
class TextLabel;
}

namespace nodekinds {

class NodeKindScreen : public engine::Screen {
  public:
    static NodeKindScreen* createScene();
    bool init() override;

  private:
    void addCells();
    void addControls();
    void addButtons();
    engine::TextLabel* counter_ = nullptr;
};

// Where the node-kind screen's buttons lead: a plain screen with a way back.
class SecondScreen : public engine::Screen {
  public:
    static SecondScreen* createScene();
    bool init() override;
};

// Taps on the node-kind screen's counter, kept for the run and saved in the background.
int& tapCount();

class NodeKindApp : public engine::Application {
  public:
    ~NodeKindApp() override;
    bool started() override;
    void enteredBackground() override;
    void willEnterForeground() override;
};

std::unique_ptr<engine::Application> makeNodeKindApp();

}  // namespace nodekinds
