#pragma once
// The ball lines pause screen, which replaces the play screen: back, replay and resume, and
// four help pages to swipe through with their captions and dots. The game lives on in the
// model only; resume builds a new play screen on the kept board.

#include "engine/core/Screen.h"
#include "engine/input/Touch.h"
#include "engine/ui/MenuItem.h"
#include "games/lines/VelmoPager.h"

namespace lines {

class VelmoHelp : public engine::Screen {
  public:
    static constexpr int kPages = 4;

    static VelmoHelp* createScene();
    bool init() override;

    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchMoved(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);
    void adjustScrollView(float dx);

    void menuBackCallback(engine::MenuItem* sender);
    void menuReplayCallback(engine::MenuItem* sender);
    void menuResumeCallback(engine::MenuItem* sender);

    const VelmoPager& pager() const { return pager_; }

  private:
    void showCaption();
    VelmoPager pager_;
};

}  // namespace lines
