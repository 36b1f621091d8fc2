#pragma once
// A page over the mine sweeping settings panel (the difficulty or the statistics page): an
// opaque layer that slides in from the right with a title bar, whose back button works once
// it is in and slides it out again, handing the panel its buttons back.

#include <string_view>

#include "engine/core/Layer.h"

namespace engine {
class ButtonMenu;
class MenuItem;
}  // namespace engine

namespace mine {

class MinePage : public engine::ColorLayer {
  public:
    void menuBackCallback(engine::MenuItem* sender);

    engine::ButtonMenu* backMenu = nullptr;

  protected:
    // The layer, its slide in and the title bar; false when the layer cannot be made.
    bool initPage(std::string_view titleKey);
    // The top edge of the first block: 72 below the title bar.
    float firstBlockTop() const;

    engine::Size visible_;
};

}  // namespace mine
