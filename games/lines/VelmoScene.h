#pragma once
// The ball lines level map: three pages of twenty level buttons, one page per scene, paged by
// a swipe. A button shows its level's number and best stars, or a lock; tapping an open one
// starts that level afresh.

#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Screen.h"
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/ui/MenuItem.h"
#include "games/lines/VelmoPager.h"

namespace lines {

class VelmoLevel : public engine::Sprite {
  public:
    static VelmoLevel* create(int scene, int level);
    virtual bool initWithLevel(int scene, int level);
    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchMoved(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);

    void updateStar(int stars);
    void unLockLevel();
    bool isLocked() const;

    int scene = 0;
    int level = 0;

  private:
    bool moved_ = false;
    engine::Vec2 start_;
};

class VelmoPage : public engine::Layer {
  public:
    static VelmoPage* createLayer(int scene);
    virtual bool initWithScene(int scene, bool locked);
    void addLevelSprite();
    // Opens the scene's first level when none is open yet.
    void unLockScene();

    int scene = 0;
    std::vector<VelmoLevel*> buttons;
};

class VelmoScene : public engine::Screen {
  public:
    static VelmoScene* createScene();
    bool init() override;
    void initSceneLayer();

    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchMoved(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);
    void adjustScrollView(float dx);
    static void startToGame(int level);
    void menuBackCallback(engine::MenuItem* sender);

    const VelmoPager& pager() const { return pager_; }
    VelmoPage* page(int scene) const { return pages_[static_cast<size_t>(scene)]; }

  private:
    VelmoPager pager_;
    std::vector<VelmoPage*> pages_;
    engine::Vec2 titleAt_;
};

}  // namespace lines
