#pragma once
// One row of the sudoku level list: the level's number, its difficulty, and its best time or a
// lock. A tap on an open row (one that does not move more than 8 units) plays that level; a
// drag scrolls the list instead, and a locked row ignores every tap.

#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"

namespace engine {
class TextLabel;
}

namespace sudoku {

class SDSprite : public engine::Sprite {
  public:
    static constexpr float kMoveSlop = 8;

    // Null when the row picture is missing.
    static SDSprite* createSprite(int level);
    virtual bool initLevelSprite(int level);
    void showTime(int seconds);

    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchMoved(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);
    void touchCancelled(const engine::Touch& touch);

    int level = 0;
    bool isMoved = false;
    engine::TextLabel* label() const { return label_; }
    engine::TextLabel* timeLabel() const { return timeLabel_; }
    bool isLocked() const;

  private:
    // The point in the space of the row's parent (the list's container).
    engine::Vec2 inContainer(engine::Vec2 world) const;
    bool belowTitleBar(engine::Vec2 world) const;

    engine::Vec2 startPoint;
    engine::TextLabel* label_ = nullptr;
    engine::TextLabel* timeLabel_ = nullptr;
};

}  // namespace sudoku
