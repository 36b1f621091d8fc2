#pragma once
// The mine sweeping settings panel: slides in from the right over the play screen, with rows
// that open the difficulty and statistics pages, the sound switch and a restart row. Its
// back button slides it out and hands the play screen its buttons and board back.

#include "engine/core/Layer.h"

namespace engine {
class ButtonMenu;
class MenuItem;
class TextLabel;
}  // namespace engine

namespace mine {

class MineMore : public engine::ColorLayer {
  public:
    static constexpr int kPageZOrder = 99;

    static MineMore* createLayer();
    bool init() override;

    void menuBackCallback(engine::MenuItem* sender);
    void menuLevelCallback(engine::MenuItem* sender);
    void menuStatsCallback(engine::MenuItem* sender);
    void menuSoundCallback(engine::MenuItem* sender);
    void menuReplayCallback(engine::MenuItem* sender);

    // A page opened over the panel takes its buttons away; closing gives them back.
    void setButtonsForPage(bool pageOpen);

    engine::TextLabel* levelLabel = nullptr;
    engine::ButtonMenu* backMenu = nullptr;
    engine::ButtonMenu* listMenu = nullptr;
    engine::ButtonMenu* soundMenu = nullptr;
    engine::ButtonMenu* replayMenu = nullptr;

  private:
    void openPage(engine::Node* page);
};

}  // namespace mine
