#pragma once
// The sudoku level list: a grey layer that slides in from the right over the play screen with
// a title bar and its back button, and a vertical list of the 200 levels. The rows around the
// highest open level are built at once and the list opens with that level's row in the middle
// of the view; the other rows follow once the slide has ended.

#include "engine/core/Layer.h"

namespace engine {
class MenuItem;
class ScrollView;
}  // namespace engine

namespace sudoku {

class SDSprite;

class SDLevel : public engine::ColorLayer {
  public:
    static constexpr double kSlideSeconds = 0.2;

    static SDLevel* create();
    static SDLevel* createLayer() { return create(); }
    bool init() override;
    // The rows left out at first.
    void addOtherLevel(engine::Size visibleSize);
    void menuBackCallback(engine::MenuItem* sender);

    int firstRow = 0;
    int endRow = 0;
    SDSprite* row(int level) const { return rows_[size_t(level)]; }
    engine::ScrollView* scrollView() const { return scrollView_; }

  private:
    void addRow(int level, float width);

    engine::Layer* container_ = nullptr;
    engine::ScrollView* scrollView_ = nullptr;
    SDSprite* rows_[200] = {};
};

}  // namespace sudoku
