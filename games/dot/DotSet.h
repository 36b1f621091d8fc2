#pragma once
// The dot-linking settings panel, over the level list or the play screen: a settings page
// (sound and vibration switches; replay and back when opened from the play screen, the
// version text when opened from the list) and a rules page of nine tiles, behind two tabs.
// It slides in from the right and out again; its openers keep their own input flags.

#include "engine/core/Layer.h"

namespace engine {
class NineSliceSprite;
class TextLabel;
class ToggleButton;
}  // namespace engine

namespace dot {

class DotSet : public engine::Layer {
  public:
    static constexpr double kSlideSeconds = 0.2;
    // Tags of the buttons tests and scripts press.
    static constexpr int kReplayTag = 1;
    static constexpr int kBackTag = 2;
    static constexpr int kSoundTag = 3;
    static constexpr int kVibrateTag = 4;
    static constexpr int kRuleTabTag = 5;

    static DotSet* create();
    // Slides out and goes.
    void removeSet();
    bool isRulePage() const { return isRulePage_; }
    engine::Layer* settingsLayer() const { return settingsLayer_; }

  private:
    bool build();
    void setPage();
    void rulePage();
    void showTabs(bool rules);

    engine::NineSliceSprite* backdrop_ = nullptr;
    engine::Size visible_;
    engine::ToggleButton* setTab_ = nullptr;
    engine::ToggleButton* ruleTab_ = nullptr;
    engine::TextLabel* setTabLabel_ = nullptr;
    engine::TextLabel* ruleTabLabel_ = nullptr;
    engine::Layer* settingsLayer_ = nullptr;
    engine::Layer* rulesLayer_ = nullptr;
    bool isRulePage_ = false;
};

}  // namespace dot
