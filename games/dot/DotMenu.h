#pragma once
// The dot-linking level list: 200 level buttons along a winding road on a map that scrolls
// upwards, under a top bar with the home button. Open levels (up to the model's `dotLevel`)
// show their stars; a tap (a touch that moved at most 16 units each way) starts the level.

#include <array>

#include "engine/core/Screen.h"
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"

namespace engine {
class ImageButton;
class ScrollView;
class TextLabel;
}  // namespace engine

namespace dot {

class DotSet;

class DotLevel : public engine::Sprite {
  public:
    static constexpr float kTapSlop = 16;
    bool initLevelSprite(int index);
    void showStar(int stars);
    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchMoved(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);
    int levelIndex() const { return levelIndex_; }

  private:
    int levelIndex_ = 0;
    bool isMoved_ = false;
    engine::Vec2 touchStart_;
    engine::TextLabel* numberLabel_ = nullptr;
};

class DotMenu : public engine::Screen {
  public:
    static constexpr int kButtons = 200;
    static constexpr int kPathPoints = 13;
    static constexpr float kSegment = 1990;

    static DotMenu* createScene();
    bool init() override;

    DotLevel* levelButton(int index) const { return levelButtons_[static_cast<size_t>(index)]; }
    engine::ScrollView* scrollView() const { return scrollView_; }
    // Where level button `index` stands on the map.
    static engine::Vec2 levelPlace(int index, float width);

    void menuSetCallback();
    bool isSetOpen() const { return isSetOpen_; }

  private:
    void addLevelToScene(engine::Size size);

    std::array<DotLevel*, kButtons> levelButtons_{};
    engine::ScrollView* scrollView_ = nullptr;
    engine::ImageButton* homeItem_ = nullptr;
    engine::Sprite* setIcon_ = nullptr;
    DotSet* setPanel_ = nullptr;
    bool isSetOpen_ = false;
};

}  // namespace dot
