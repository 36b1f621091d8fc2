/*
 * Turns finger drags into page turns by moving a scroll view's content to negative multiples of
 * the visible width, so page 2 rests at -2 widths. A drag runs through began, moved and ended, and
 * ended hands over to adjustScrollView, which updates the page and dots, scrolls and reports
 * through onPage. setUp must come before addDot, which lights the dot matching the current page.
 */
#include "games/lines/VelmoPager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ScreenRunner.h"

namespace lines {
namespace {

float width() {
    return engine::ScreenRunner::instance().visibleSize().width;
}

}  // namespace

void VelmoPager::setUp(engine::ScrollView* view, int pages, int page) {
    view_ = view;
    pages_ = std::max(pages, 1);
    page_ = std::clamp(page, 0, pages_ - 1);
    if (view_) view_->setContentOffset({-width() * static_cast<float>(page_), 0});
}

void VelmoPager::addDot(engine::Sprite* dot) {
    dots_.push_back(dot);
    showDot(static_cast<int>(dots_.size()) - 1, static_cast<int>(dots_.size()) - 1 == page_);
}

void VelmoPager::showDot(int page, bool current) {
    if (page < 0 || page >= static_cast<int>(dots_.size()) || !dots_[static_cast<size_t>(page)])
        return;
    engine::Sprite* dot = dots_[static_cast<size_t>(page)];
    dot->setOpacity(current ? 255 : 150);
    dot->setScale(current ? 1.0f : 0.8f);
}

bool VelmoPager::began(const engine::Touch& touch) {
    if (!view_) return false;
    const float offset = view_->contentOffset().x;
    const float pages = offset / width();
    // At -1.5 widths this refuses the touch; the tolerance absorbs float rounding at rest.
    if (std::fabs(pages - std::round(pages)) > 1e-4f) return false;  // still scrolling
    startX_ = touch.location.x;
    startOffset_ = offset;
    return true;
}

void VelmoPager::moved(const engine::Touch& touch) {
    if (view_) view_->setContentOffset({startOffset_ + touch.location.x - startX_, 0});
}

void VelmoPager::ended(const engine::Touch& touch) {
    const float dx = touch.location.x - startX_;
    // With a width of 1000, -200 turns to the next page and -100 snaps back.
    adjustScrollView(std::fabs(dx) >= kTurnShare * width() ? dx : 0);
}

void VelmoPager::adjustScrollView(float dx) {
    if (dx < 0 || dx > 0) {
        showDot(page_, false);
        // Clamping keeps the end pages in place; their dot is simply relit.
        page_ = std::clamp(page_ + (dx < 0 ? 1 : -1), 0, pages_ - 1);
        showDot(page_, true);
    }
    if (view_) view_->setContentOffset({-width() * static_cast<float>(page_), 0}, kScrollSeconds);
    if (onPage) onPage(page_);
}

}  // namespace lines
