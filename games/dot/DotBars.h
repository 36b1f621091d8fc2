#pragma once
// The two bars of the dot-linking play screen: on top the moves left (red from five on) and
// the level's targets with their progress; at the bottom the score with the level's number
// and the star that steps up as the score passes 25 % and 35 % of the level's scale.

#include <array>
#include <functional>
#include <vector>

#include "engine/core/Node.h"
#include "games/dot/rules/DotPlay.h"

namespace engine {
class ImageButton;
class ProgressBar;
class Sprite;
class TextLabel;
}  // namespace engine

namespace dot {

// The three items of the bottom bar, in the order their buttons stand.
enum class DotItem { Shuffle = 0, Erase = 1, Arrow = 2 };

class DotBars : public engine::Node {
  public:
    // Called with the item whose button was pressed.
    using ItemPressed = std::function<void(DotItem)>;

    static DotBars* create(const DotPlay& play, int level, engine::Size visible,
                           ItemPressed onItem = {}, std::function<void()> onSettings = {});
    // The settings button shows the close mark while the panel is open.
    void showSettingsOpen(bool open);
    engine::ImageButton* settingsButton() const { return settings_; }
    // Whether `level` offers `item` (shuffle from level 4, erase from 14, arrow from 24).
    static bool unlocked(DotItem item, int level);
    // Shows `count` under the item's button ("+" for none) and ends every wiggle and hint.
    void updateItemNum(DotItem item, int count);
    // The armed look: the button wiggles and its two hints show; the others stop.
    void showArmed(DotItem item, bool armed);
    // The item buttons take presses (only the unlocked ones) or none.
    void setItemsEnabled(bool on);
    engine::ImageButton* itemButton(DotItem item) const {
        return items_[static_cast<size_t>(item)];
    }
    engine::TextLabel* itemCount(DotItem item) const { return counts_[static_cast<size_t>(item)]; }
    // Shows the moves, targets and score of `play`; plays the done sound for a target met.
    void update(const DotPlay& play);
    // The bars leave the screen (end of a game) or come back (a continue).
    void slideOut();
    void slideIn();

    engine::TextLabel* movesLabel() const { return moves_; }
    // The flashing ring behind the moves number while few moves are left, else none.
    engine::Sprite* warningShine() const { return shine_; }
    engine::TextLabel* scoreLabel() const { return score_; }
    engine::ProgressBar* progressRing() const { return ring_; }

  private:
    bool build(const DotPlay& play, int level, engine::Size visible);
    void buildItems(int level, engine::Size visible);
    void clearHints();
    // The low-moves warning: the number turns red and the ring flashes behind it; ending it
    // (more moves after a continue) lets it start again.
    void startWarning();
    void stopWarning();

    engine::Node* top_ = nullptr;
    engine::Node* bottom_ = nullptr;
    engine::TextLabel* moves_ = nullptr;
    engine::Sprite* shine_ = nullptr;
    engine::TextLabel* score_ = nullptr;
    engine::Sprite* star_ = nullptr;
    engine::ProgressBar* ring_ = nullptr;
    std::vector<engine::TextLabel*> targetLabels_;
    std::vector<engine::Sprite*> targetMarks_;
    std::vector<bool> doneShown_;
    std::array<engine::ImageButton*, 3> items_{};
    std::array<engine::TextLabel*, 3> counts_{};
    engine::TextLabel* hintTop_ = nullptr;
    engine::TextLabel* hintBottom_ = nullptr;
    engine::TextLabel* levelHint_ = nullptr;
    ItemPressed onItem_;
    std::function<void()> onSettings_;
    engine::ImageButton* settings_ = nullptr;
    engine::Sprite* settingsIcon_ = nullptr;
    int level_ = 0;
    int starStep_ = 1;
    bool goldShown_ = false;
    float slide_ = 0;
};

}  // namespace dot
