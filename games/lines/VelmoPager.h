#pragma once
// The horizontal pager of the help pages and the level map: a scroll view (its own dragging
// off) over pages one visible width apart, a dot per page, and a finger that drags the pages
// and, past 0.15 of the width, turns to the next or the previous one.

#include <functional>
#include <vector>

#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/ui/ScrollView.h"

namespace lines {

class VelmoPager {
  public:
    static constexpr float kTurnShare = 0.15f;
    static constexpr double kScrollSeconds = 0.25;

    // `view` shows `pages` pages; `page` is shown first.
    void setUp(engine::ScrollView* view, int pages, int page);
    void addDot(engine::Sprite* dot);

    // A touch is taken only while the view rests on a page.
    bool began(const engine::Touch& touch);
    void moved(const engine::Touch& touch);
    void ended(const engine::Touch& touch);
    // dx < 0 turns to the next page, dx > 0 to the previous one, 0 snaps back.
    void adjustScrollView(float dx);

    int page() const { return page_; }
    engine::ScrollView* view() const { return view_; }
    const std::vector<engine::Sprite*>& dots() const { return dots_; }
    // Told the page after every release.
    std::function<void(int page)> onPage;

  private:
    void showDot(int page, bool current);

    engine::ScrollView* view_ = nullptr;
    std::vector<engine::Sprite*> dots_;
    int pages_ = 1;
    int page_ = 0;
    float startX_ = 0;
    float startOffset_ = 0;
};

}  // namespace lines
