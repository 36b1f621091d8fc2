#pragma once
// The path-joining level pages of one group: a pager of five pages (`PathSceneLayer`), one per
// scene, each a 6 x 5 grid of level buttons (`PathLevelSprite`), the page dots, the group's
// title and the back button. The pager is turned by hand: a swipe of 0.15 of the width turns
// one page, a shorter one snaps back.

#include <array>

#include "engine/core/Layer.h"
#include "engine/core/RefList.h"
#include "engine/core/Screen.h"
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"

namespace engine {
class MenuItem;
class ScrollView;
class TextLabel;
}  // namespace engine

namespace path {

class PathLevelScene;

// One level button: locked, open, the next to play (white, blinking), solved within par or
// over par. A tap that does not move starts the level.
class PathLevelSprite : public engine::Sprite {
  public:
    static PathLevelSprite* createSprite(int scene, int level);
    virtual bool initLevelSprite(int scene, int level);
    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchMoved(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);
    // The pressed look is undone; nothing starts.
    void touchCancelled();
    void setLevelColor();
    void updateStep();
    void unLockLevel();
    bool isOpen() const;
    bool isSolved() const;

    int sceneIndex = 0;
    int levelIndex = 0;
    bool isMoved = false;
    engine::TextLabel* numberLabel = nullptr;
    engine::Vec2 touchStart;

  private:
    bool containsWorld(engine::Vec2 point) const;
    bool pressed_ = false;
};

class PathSceneLayer : public engine::Layer {
  public:
    static PathSceneLayer* createLayer(int scene);
    virtual bool initWithScene(int scene);
    void addLevelSprite();
    // Opens the scene's first level when the scene is still locked.
    void unLockScene();

    engine::RefList<PathLevelSprite> levelSprites;
    int sceneIndex = 0;
    engine::TextLabel* sceneLabel = nullptr;
};

class PathLevelScene : public engine::Screen {
  public:
    static PathLevelScene* createScene();
    bool init() override;
    bool initSceneLayer(int firstScene, engine::Size visibleSize);
    void adjustScrollView(float dx);
    void startToGame(int level);
    void menuBackCallback(engine::MenuItem* sender);
    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchMoved(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);
    void touchCancelled();

    // The level-page screen running now, for the level buttons.
    static PathLevelScene* running();

    engine::RefList<PathSceneLayer> sceneLayers;
    engine::ScrollView* scrollView = nullptr;
    engine::Vec2 touchStart;
    engine::Vec2 offsetStart;
    int currentPage = 0;
    std::array<engine::Sprite*, 5> pageDots{};

  private:
    float pageStep() const;
    bool pagerTouch_ = false;
};

}  // namespace path
