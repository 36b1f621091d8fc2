#pragma once
// The path-joining title screen, the game's first screen: the back button and a scrolling
// list of the nine groups of five scenes in three sections, each group with its count of
// solved levels. A group opens its level pages.

#include "engine/core/Screen.h"

namespace engine {
class MenuItem;
class ScrollView;
class TextLabel;
}  // namespace engine

namespace path {

class PathSelectScene : public engine::Screen {
  public:
    static PathSelectScene* createScene();
    bool init() override;
    void initSelect(engine::Size visibleSize);
    // Colours the title letter by letter.
    static void setLabelColor(engine::TextLabel* label);
    void menuToLevelCallback(engine::MenuItem* sender);
    void menuBackCallback(engine::MenuItem* sender);

    engine::ScrollView* scrollView = nullptr;
    float contentHeight = 0;
};

}  // namespace path
