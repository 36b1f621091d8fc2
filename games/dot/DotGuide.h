#pragma once
// The dot-linking first-run guide: five steps, each a page with a title and (steps 1 to 4) a
// small board of real dot pieces on which scripted touches draw the links again and again. A
// "next" button below moves on (hidden at every press until the new step has been shown
// once); the fifth step clears the model's `isDotGuide` and opens the play screen 2 s later.

#include <array>
#include <vector>

#include "engine/core/Screen.h"

namespace engine {
class ImageButton;
class Layer;
class Node;
class Sprite;
}  // namespace engine

namespace dot {

class DotGuide : public engine::Screen {
  public:
    static constexpr int kNextTag = 1;
    static constexpr double kStepSlide = 0.25;

    static DotGuide* createScene();
    bool init() override;

    int stepIndex() const { return stepIndex_; }
    engine::ImageButton* nextButton() const { return nextItem_; }

  private:
    void menuNextCallback();
    engine::Layer* guideStepOne();
    engine::Layer* guideStepTwo();
    engine::Layer* guideStepThree();
    engine::Layer* guideStepFour();
    engine::Layer* guideStepFive();
    engine::Layer* stepLayer(int step);
    engine::Sprite* dotPiece(engine::Layer* layer, int colour, engine::Vec2 at);
    // A link bar from `from` one dot towards (dx, dy), grown at `growAt` s into a cycle of
    // `cycle` s and dropped at `dropAt`.
    void bar(engine::Layer* layer, engine::Vec2 from, int dx, int dy, int colour, double growAt,
             double dropAt, double cycle);
    // A touch shown on `dot` at `at` s into every cycle of `cycle` s.
    void touchLoop(engine::Layer* layer, engine::Sprite* dot, double at, double cycle);
    void showNextAfter(double seconds);

    int stepIndex_ = 0;
    float d_ = 0;
    engine::Size visible_;
    engine::Layer* current_ = nullptr;
    engine::ImageButton* nextItem_ = nullptr;
};

// What the game list's dot-linking button opens: the guide until it has been followed to its
// end (read at the tap), the level list after.
engine::Screen* dotFirstScreen();

}  // namespace dot
