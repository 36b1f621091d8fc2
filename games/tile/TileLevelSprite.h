#pragma once
// A level button of the tile level pages: the level's overall number (1 to 300), a lock mark
// while the level is locked, a done mark once it has a best score. A tap on an open button
// starts the level; a touch that moves more than 5 units is no tap. Whether a level is open
// is read from the model at every touch, while its look is fixed when it is made.

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"

namespace engine {
class TextLabel;
}

namespace tile {

class TileLevelSprite : public engine::Sprite {
  public:
    static constexpr int kLockTag = 1;
    // Moving farther than this on either axis makes a touch no tap.
    static constexpr float kTapSlop = 5;
    static constexpr engine::Color kOpenColor{0, 0, 0};
    static constexpr engine::Color kLockedColor{80, 80, 80};

    // Allocates the button and runs its set-ups; null when its picture is missing.
    static TileLevelSprite* createSprite(int scene, int level);

    // The button of level `level` (0..59) of `scene` (0..4); false when the button picture
    // is missing, before anything else is made.
    virtual bool initLevelSprite(int scene, int level);
    // A locked button turned into an open one (no done mark).
    void unLockLevel();

    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchMoved(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);

    // The level is open by the model now.
    bool isOpen() const;

    // --- Read by tests -----------------------------------------------------------------
    int32_t sceneIndex() const { return scene; }
    int32_t levelIndex() const { return level; }
    engine::TextLabel* label() const { return numberLabel; }

  private:
    int32_t scene = 0;
    int32_t level = 0;
    bool isMoved = false;
    engine::TextLabel* numberLabel = nullptr;
    engine::Vec2 touchStart;
};

}  // namespace tile
