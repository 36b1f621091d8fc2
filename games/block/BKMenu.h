#pragma once
// The block puzzle's title screen, opened from the game list: the day's challenge panel (its
// date, and a play button until the day's challenge is done), the game's title, the total score
// and the buttons for a new game, for resuming the kept one and for the way back to the list.
// Each set-up runs the date check, which picks the day's board when the date has changed.

#include "engine/core/Screen.h"
#include "games/block/rules/BKPlay.h"

namespace engine {
class ImageButton;
class MenuItem;
class Sprite;
class TextLabel;
}  // namespace engine

namespace block {

class BKMenu : public engine::Screen {
  public:
    static constexpr float kPanelRaise = 432;
    static constexpr float kButtonsY = 432;

    // Null when the set-up fails.
    static BKMenu* createScene();
    bool init() override;

    // The date check on the platform's calendar: the day's board, the date text, and the daily
    // button or the done label. It writes the model's day fields (`isBKChangeDate` included).
    void dateCheck() const;

    void menuDailyCallback(engine::MenuItem* sender);
    void menuBackCallback(engine::MenuItem* sender);
    void menuNewCallback(engine::MenuItem* sender);
    void menuContinueCallback(engine::MenuItem* sender);

    // --- Read by tests --------------------------------------------------------------------
    engine::TextLabel* totalScoreText() const { return totalLabel; }
    engine::TextLabel* dateText() const { return dateLabel; }
    engine::TextLabel* doneText() const { return doneLabel; }
    engine::ImageButton* dailyButton() const { return dailyItem; }
    engine::ImageButton* newButton() const { return newItem; }
    engine::ImageButton* continueButton() const { return continueItem; }
    engine::ImageButton* backButton() const { return backItem; }
    engine::TextLabel* newText() const { return newLabel; }
    engine::TextLabel* continueText() const { return continueLabel; }

  private:
    void buildDailyPanel(engine::Size visible);
    void buildTitle(engine::Size visible);
    void buildButtons(engine::Size visible);

    engine::TextLabel* totalLabel = nullptr;
    engine::TextLabel* dateLabel = nullptr;
    engine::TextLabel* doneLabel = nullptr;
    engine::ImageButton* dailyItem = nullptr;
    engine::ImageButton* continueItem = nullptr;
    engine::ImageButton* newItem = nullptr;
    engine::ImageButton* backItem = nullptr;
    engine::TextLabel* newLabel = nullptr;
    engine::TextLabel* continueLabel = nullptr;
    float titleY_ = 0;
};

}  // namespace block
