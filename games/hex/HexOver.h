#pragma once
// The overlay that ends a hexagon game: a game-over panel slides up and rests a moment, then
// the result panel shows the score, the high score and a replay button. At that moment the
// score goes to the leaderboard, the play screen's menu comes up above the overlay with its
// home button in place of the pause button, and an interstitial ad is asked for.

#include "engine/base/Geometry.h"
#include "engine/core/Layer.h"

namespace engine {
class MenuItem;
class Sprite;
class TextLabel;
}  // namespace engine

namespace hex {

class HexOver : public engine::ColorLayer {
  public:
    static constexpr uint8_t kDimOpacity = 185;
    // The play screen's menu goes above the overlay's own z-order.
    static constexpr int kLiftedMenuZOrder = 100;

    static HexOver* createLayer();
    static HexOver* create();

    bool init() override;
    // The game-over panel.
    void hintOver(engine::Size visible);
    // The result panel.
    void gameOver(engine::Size visible);
    void menuReplayCallback(engine::MenuItem* sender);

    // --- Read by tests --------------------------------------------------------------------
    engine::Sprite* panel() const { return panel_; }
    engine::TextLabel* scoreText() const { return scoreLabel_; }
    engine::TextLabel* highText() const { return highLabel_; }
    engine::Sprite* highSprite() const { return highIcon_; }

  private:
    engine::Sprite* panel_ = nullptr;
    engine::TextLabel* scoreLabel_ = nullptr;
    engine::TextLabel* highLabel_ = nullptr;
    engine::Sprite* highIcon_ = nullptr;
};

}  // namespace hex
