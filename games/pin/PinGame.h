#pragma once
// The pin circle play screen: the circle with the level's number, its start pins, and the
// numbered queue below it. A tap shoots the next pin up into the circle; it sticks pointing
// down from the centre and turns with the others. A pin landing within 8.5 degrees of
// another loses; placing every pin wins, opens the next level and posts the level won.
// Either way the title screen follows once the end's animation has run.
//
// The rules (rotation, speed checks, flips, countdown, landing) are a `PinPlay` on the frame
// clock; this screen feeds it the taps and the frames and shows what it holds.

#include <optional>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/RefList.h"
#include "engine/core/Screen.h"
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"
#include "games/pin/rules/PinPlay.h"

namespace engine {
class ColorLayer;
class TextLabel;
}  // namespace engine

namespace pin {

class PinGame : public engine::Screen {
  public:
    static constexpr float kCircleHeight = 0.62f;  // of the visible height
    static constexpr float kQueueSpacing = 0.28f;  // of a line's height
    static constexpr double kRiseSeconds = 0.1;
    static constexpr int kCircleZ = 1;
    static constexpr int kPinZ = 0;

    // Null when the set-up fails (the pictures are missing).
    static PinGame* createScene();
    ~PinGame() override;

    bool init() override;
    // The start pins and the queue.
    void initCircle(int count);
    void drawLine(int count);

    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchMoved(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);

    // The flight of a shot pin: to `target` in `seconds`.
    engine::Strong<engine::Action> moveAction(double seconds, engine::Vec2 target);
    // The waiting pins move up a place.
    void resetLinePosition(int count1);
    // The collision test of a landing, on the pins now on the circle.
    bool isGameOver() const;
    void gameOver();
    void gameWon();
    engine::Strong<engine::Action> overAction(float scale);
    engine::Strong<engine::Action> wonAction();

    void onFrame(float dt) override;

    // --- Read by tests -------------------------------------------------------------------
    const PinPlay& play() const { return *play_; }
    int levelNumber() const { return level; }
    // The pins on the circle as the screen shows them (after a collision: with the queue).
    const engine::RefList<engine::Sprite>& circlePinList() const { return circlePins; }
    engine::Sprite* queuedPin(int i) const { return pinQueue[static_cast<size_t>(i)]; }
    engine::Sprite* circleSprite() const { return circle; }
    engine::Vec2 circleCentre() const;
    engine::Vec2 queuePlace(int place) const;

  private:
    engine::Sprite* makePin() const;
    void showCircle();
    void landed();
    void leave(double seconds);

    engine::Sprite* circle = nullptr;
    std::vector<engine::Sprite*> pinQueue;
    engine::RefList<engine::Sprite> circlePins;
    engine::ColorLayer* background = nullptr;
    engine::TextLabel* timeLabel = nullptr;
    int level = 1;
    float lineHeight = 0;
    bool leaving = false;
    std::optional<PinPlay> play_;
};

}  // namespace pin
