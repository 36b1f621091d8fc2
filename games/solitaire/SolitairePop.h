#pragma once
// The solitaire overlay, a dim layer over the whole window with a panel picture, in one of
// two faces: the settings panel of the title screen (sound, draw three, right-handed layout,
// tap to move, close) and the won window of the play screen (score, best score, the share of
// games won; home, replay and the store page).

#include "engine/core/Layer.h"

namespace engine {
class MenuItem;
class Sprite;
class TextLabel;
class ToggleButton;
}  // namespace engine

namespace solitaire {

class SolitairePop : public engine::ColorLayer {
  public:
    static constexpr uint8_t kDimOpacity = 225;

    static SolitairePop* createLayer();
    static SolitairePop* create();

    bool init() override;
    void popSet();
    void popWon();

    void menuSoundCallback(engine::MenuItem* sender);
    void menuDrawCallback(engine::MenuItem* sender);
    void menuRightCallback(engine::MenuItem* sender);
    void menuTapCallback(engine::MenuItem* sender);
    void menuCloseCallback(engine::MenuItem* sender);
    void menuReplayCallback(engine::MenuItem* sender);
    void menuBackCallback(engine::MenuItem* sender);
    void menuRateCallback(engine::MenuItem* sender);

    // The share of games won, in whole per cent rounded down; 0 before any game.
    static int wonPercent(int won, int played);

    // --- Read by tests --------------------------------------------------------------------
    engine::Sprite* panel() const { return panel_; }
    engine::TextLabel* figures() const { return figures_; }

  private:
    // The panel and its title.
    bool buildPanel(const char* titleKey);

    engine::Sprite* panel_ = nullptr;
    engine::TextLabel* figures_ = nullptr;
};

}  // namespace solitaire
