#pragma once
// The mine sweeping result: a dimmed window with a panel that pops up. Won, it shows the
// time and leads back to the game list or to a new board; lost, it can be closed to look at
// the revealed board, or start a new board.

#include "engine/core/Layer.h"
#include "engine/ui/MenuItem.h"

namespace engine {
class NineSliceSprite;
}  // namespace engine

namespace mine {

class MineOver : public engine::ColorLayer {
  public:
    static constexpr uint8_t kDimOpacity = 180;

    static MineOver* createLayer();
    bool init() override;

    // Fill the overlay in one of its forms, before it is added.
    void mineWin();
    void mineLost();

    void menuBackCallback(engine::MenuItem* sender);
    void menuReplayCallback(engine::MenuItem* sender);
    void menuCloseCallback(engine::MenuItem* sender);

    engine::NineSliceSprite* panel() const { return overCase; }

  private:
    void buildPanel();
    // The two buttons at the panel's foot, with the texts of these keys.
    void buttons(const char* leftKey, engine::MenuItem::Callback left);

    engine::NineSliceSprite* overCase = nullptr;
};

}  // namespace mine
