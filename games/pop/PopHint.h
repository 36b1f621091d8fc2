#pragma once
// The star-popping hint overlay over the play screen, in one of two kinds chosen by the
// model's `popMode` when it is set up: the stage-failed kind (retry the failed stage for
// 5 coins, or give up for the result screen) and the store kind (a rewarded ad for 20 coins).

#include "engine/core/Layer.h"

namespace engine {
class MenuItem;
}  // namespace engine

namespace pop {

class PopHint : public engine::ColorLayer {
  public:
    static PopHint* createLayer();

    bool init() override;

    // Stage failed.
    void menuTickCallback(engine::MenuItem* sender);
    void menuCloseCallback(engine::MenuItem* sender);
    // Store.
    void menuCancelCallback(engine::MenuItem* sender);
    void menuBuyCallback(engine::MenuItem* sender);

    int kind() const { return kind_; }

  private:
    void buildFailed();
    void buildStore();

    int kind_ = 0;
    bool leaving_ = false;
};

}  // namespace pop
