#pragma once
// One level page of the tile game: the sixty levels of a scene as a vertical list of level
// buttons, four to a row, fifteen rows, which the page scrolls by hand (a drag of more than
// 32 units moves it; on release it glides back to its top or bottom limit when pulled past
// one). The level-page screen makes five of them and pages through them sideways.

#include <array>
#include <cstdint>

#include "engine/base/Counted.h"
#include "engine/base/Geometry.h"
#include "engine/core/Layer.h"
#include "engine/input/Touch.h"
#include "games/tile/TileLevelSprite.h"

namespace engine {
class ScrollView;
}

namespace tile {

class TileLevelView : public engine::Layer {
  public:
    static constexpr int kLevels = 60;
    static constexpr int kColumns = 4;
    static constexpr int kRows = 15;
    // The list's view leaves this much of the page's height to the title above it.
    static constexpr float kTitleSpace = 256;
    // Rows start this far above the container's bottom.
    static constexpr float kBottomSpace = 324;
    static constexpr float kCellGap = 48;
    static constexpr float kButtonScale = 0.75f;
    // A drag must go farther than this before the list follows it.
    static constexpr float kDragThreshold = 32;
    // The offset at which the list shows its bottom, pulled a little past it.
    static constexpr float kBottomLimit = -64;
    static constexpr float kGlideTime = 0.25f;

    // A page with only the layer's set-up (no buttons); null when it fails.
    static TileLevelView* createLayer();

    // The page's set-up: the buttons and the list of `scene`. `sceneLocked` is not read: the
    // buttons ask the model themselves.
    virtual bool initWithView(int scene, bool sceneLocked);
    // The sixty buttons in their list, shown from the top.
    void addLevelSprite();
    // Opens level 0 of the scene if the scene is wholly locked.
    void unLockScene();

    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchMoved(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);

    // --- Read by the level-page screen and tests --------------------------------------
    int32_t sceneIndex() const { return scene; }
    engine::ScrollView* list() const { return scrollView; }
    // The button of `level` (0..59), null when it could not be made.
    TileLevelSprite* button(int level) const;
    // The list offset that shows the top row at the top of the view.
    float listTop() const { return topOffset_; }

  private:
    std::array<engine::Strong<TileLevelSprite>, kLevels> levelButtons{};
    int32_t scene = 0;
    engine::ScrollView* scrollView = nullptr;
    engine::Vec2 touchStart;
    engine::Vec2 offsetAtTouchStart;
    float contentRatio = 0;

    float topOffset_ = 0;
};

}  // namespace tile
