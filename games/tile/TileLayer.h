#pragma once
// The tile game's one overlay class: a cream backdrop over the whole screen and a window
// that pops up to 80 %, turned into one of five overlays by its filling:
//
//   tileSet     settings (sound and vibration switches, home), over the level pages
//   tileReward  reward offer (an item for a rewarded ad), over the play screen
//   tilePause   pause (continue, back, restart), over the play screen
//   tileOver    lost level (restart, back, home), over the play screen
//   tileWon     won level (next, back, home; level, time and score), over the play screen
//
// The opener makes the overlay with `createLayer`, calls one filling, disables its own
// button menus (the level pages: tag 1; the play screen: tags 1 and 2), sets the model's flag
// (`isTileOptionsOpen`, or `isTileOverlayOpen` for pause and reward offer) and adds it at
// z-order `kZOrder`. The closing buttons (close, continue, get) undo exactly that; every other
// button leaves the screen. A play screen whose game has ended keeps its menus disabled.

#include <cstdint>

#include "engine/core/Layer.h"

namespace engine {
class MenuItem;
class NineSliceSprite;
class ToggleButton;
}  // namespace engine

namespace tile {

class TileLayer : public engine::ColorLayer {
  public:
    static constexpr int kZOrder = 999;
    // The openers' button menus the overlay disables and gives back.
    static constexpr int kMainMenuTag = 1;
    static constexpr int kVideoMenuTag = 2;

    enum Mode : int32_t { kModeOther = 0, kModeSettings = 1, kModeReward = 2 };

    // The common set-up; null when it fails.
    static TileLayer* createLayer();
    bool init() override;

    // The fillings; each is called once, right after the set-up.
    void tileSet();
    void tileReward();
    void tilePause();
    void tileOver();
    void tileWon();

    void menuCloseCallback(engine::MenuItem* sender);
    void menuSoundCallback(engine::MenuItem* sender);
    void menuVibrateCallback(engine::MenuItem* sender);
    void menuHomeCallback(engine::MenuItem* sender);
    void menuRewardedCallback(engine::MenuItem* sender);
    void menuContinueCallback(engine::MenuItem* sender);
    void menuRestartCallback(engine::MenuItem* sender);
    void menuBackCallback(engine::MenuItem* sender);
    void menuNextCallback(engine::MenuItem* sender);

    // --- Read by tests -----------------------------------------------------------------
    engine::NineSliceSprite* windowSprite() const { return window; }
    int32_t overlayMode() const { return mode; }

  private:
    // Gives the opener back what it took: its menus and the model's flag; then the overlay
    // leaves.
    void closeOverOpener();
    // The play screen of this level anew; the level pages when it cannot be built.
    static void replaceWithGame();
    engine::ToggleButton* makeSwitch(float x, float y, bool on,
                                     void (TileLayer::*callback)(engine::MenuItem*));
    // The pause and lost windows: a title with a line under it, and a big captioned button
    // between two small ones, `lift` units below the big button's height.
    struct RowButton {
        const char* normal;
        const char* pressed;
        void (TileLayer::*callback)(engine::MenuItem*);
    };
    void addTitleAndInfo(const char* titleKey, const char* infoKey);
    void addButtonRow(const RowButton& big, const char* captionKey, float lift,
                      const RowButton& left, const RowButton& right);

    engine::NineSliceSprite* window = nullptr;
    int32_t mode = kModeOther;
};

}  // namespace tile
