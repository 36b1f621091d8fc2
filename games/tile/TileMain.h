#pragma once
// The tile game's first screen, the level pages: the title, two corner pictures of a scene,
// the five scenes as five level pages in a horizontal pager moved by hand (a swipe of at
// least 0.15 of the width turns one page), five page dots and the options button, which opens
// the settings overlay. Its set-up records the tile game as the rewarded-ad requester and, on
// the first visit, opens scene 0. A tap on an open level button starts that level through
// `startToGame`.

#include <array>
#include <cstdint>

#include "engine/base/Counted.h"
#include "engine/base/Geometry.h"
#include "engine/core/Action.h"
#include "engine/core/Screen.h"
#include "engine/input/Touch.h"

namespace engine {
class MenuItem;
class ScrollView;
class Sprite;
}  // namespace engine

namespace tile {

class TileLevelView;

class TileMain : public engine::Screen {
  public:
    static constexpr int kPageCount = 5;
    static constexpr int kOptionsMenuTag = 1;
    static constexpr float kCornerScale = 0.6f;
    static constexpr float kPageTime = 0.25f;
    // A swipe shorter than this share of the width slides back.
    static constexpr float kSwipeShare = 0.15f;
    static constexpr engine::Color kDotGrey{120, 120, 120};
    static constexpr engine::Color kDotBlack{0, 0, 0};

    // Null when the set-up fails.
    static TileMain* createScene();
    bool init() override;

    // The pages, their dots and the pager.
    void initLevelView(int count, engine::Size visibleSize);

    void menuSetCallback(engine::MenuItem* sender);

    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchMoved(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);
    // One page on in the direction of the swipe `dx` (left: next page), held at the ends.
    void adjustScrollView(float dx);
    // The sequences that swap the right / left corner picture for the current page's: out to
    // `away`, the new picture, back `home`.
    engine::Strong<engine::Action> moveRightAction(engine::Vec2 away, engine::Vec2 home);
    engine::Strong<engine::Action> moveLeftAction(engine::Vec2 away, engine::Vec2 home);

    // Starts level `level` of the scene the caller wrote to `tileCurrScene`: the play screen
    // replaces the running one at once. Uses nothing of a screen object. A level whose play
    // screen cannot be built (its map is refused) leaves the running screen as it is.
    static void startToGame(int level);

    // Where a corner picture rests: the right one reaches past the top-right corner, the left
    // one past the top-left (`size` is the picture's unscaled size).
    static engine::Vec2 rightCornerHome(engine::Size visible, engine::Size size);
    static engine::Vec2 leftCornerHome(engine::Size visible, engine::Size size);

    // --- Read by tests -----------------------------------------------------------------
    int32_t shownPage() const { return currentPage; }
    bool pageChanged() const { return isPageChanged; }
    engine::ScrollView* pagerView() const { return pager; }
    TileLevelView* page(int index) const;
    engine::Sprite* pageDot(int index) const;

  private:
    void swapCornerPictures();

    std::array<TileLevelView*, kPageCount> pages{};
    engine::ScrollView* pager = nullptr;
    engine::Vec2 touchStart;
    // The pager's offset when the touch began; kept, though nothing reads it.
    engine::Vec2 offsetAtTouch;
    int32_t currentPage = 0;
    std::array<engine::Sprite*, kPageCount> pageDots{};
    bool isPageChanged = false;

    engine::Size visible_;
};

}  // namespace tile
