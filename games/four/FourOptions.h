#pragma once
// The four-in-a-row settings panel over the title screen: the disc theme, sound, the
// computer's difficulty and who moves first. Each row is a set of toggle buttons of which
// the chosen one shows its "_s" picture (index 0), the others their plain one (index 1).
// The first-player buttons show the discs of the chosen theme.

#include "engine/core/Layer.h"

namespace engine {
class ImageButton;
class MenuItem;
class ToggleButton;
}  // namespace engine

namespace four {

class FourOptions : public engine::ColorLayer {
  public:
    static constexpr const char* kMenuName = "optionsMenu";

    static FourOptions* createLayer();
    bool init() override;

    void menuTheme1Callback(engine::MenuItem* sender);
    void menuTheme2Callback(engine::MenuItem* sender);
    void menuSoundOnCallback(engine::MenuItem* sender);
    void menuSoundOffCallback(engine::MenuItem* sender);
    void menuEasyCallback(engine::MenuItem* sender);
    void menuMedCallback(engine::MenuItem* sender);
    void menuHardCallback(engine::MenuItem* sender);
    void menuBlueFirstCallback(engine::MenuItem* sender);
    void menuRedFirstCallback(engine::MenuItem* sender);
    void menuBothFirstCallback(engine::MenuItem* sender);
    void menuCloseCallback(engine::MenuItem* sender);

    engine::ToggleButton* themeButton1 = nullptr;
    engine::ToggleButton* themeButton2 = nullptr;
    engine::ToggleButton* soundOnButton = nullptr;
    engine::ToggleButton* soundOffButton = nullptr;
    engine::ToggleButton* easyButton = nullptr;
    engine::ToggleButton* mediumButton = nullptr;
    engine::ToggleButton* hardButton = nullptr;
    engine::ToggleButton* blueButton = nullptr;
    engine::ToggleButton* redButton = nullptr;
    engine::ToggleButton* bothButton = nullptr;
    engine::ImageButton* blueItem = nullptr;
    engine::ImageButton* blueChosenItem = nullptr;
    engine::ImageButton* redItem = nullptr;
    engine::ImageButton* redChosenItem = nullptr;
    engine::ImageButton* bothItem = nullptr;
    engine::ImageButton* bothChosenItem = nullptr;

  private:
    // Marks `chosen` of a row as chosen and the rest as plain.
    static void choose(std::initializer_list<engine::ToggleButton*> row,
                       engine::ToggleButton* chosen);
    // The first-player buttons take the pictures of `theme`.
    void showFirstPlayerTheme(int theme);
    void playButtonSound();
};

}  // namespace four
