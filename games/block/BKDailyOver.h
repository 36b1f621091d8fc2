#pragma once
// The screen after a daily challenge game: the progress counted up to its value (at most one
// hundred per cent) as a text and a bar of blocks, and buttons to play the same board again
// (not once the day is complete) and for the title screen. It asks for an interstitial and
// posts the total score to the leaderboard.

#include "engine/core/Screen.h"

namespace engine {
class ImageButton;
class MenuItem;
class ProgressBar;
class TextLabel;
}  // namespace engine

namespace block {

class BKDailyOver : public engine::Screen {
  public:
    static constexpr engine::Color kBackground{0, 115, 245};
    static constexpr double kFirstStep = 0.25;
    static constexpr double kStepInterval = 0.02;

    // Null when the set-up fails.
    static BKDailyOver* createScene();
    bool init() override;

    void menuNewCallback(engine::MenuItem* sender);
    void menuMainCallback(engine::MenuItem* sender);
    // One per cent more on show.
    void updateProgress(float interval);

    // --- Read by tests --------------------------------------------------------------------
    engine::TextLabel* progressText() const { return progressLabel; }
    engine::ProgressBar* bar() const { return progressBar; }
    engine::ImageButton* replayButton() const { return replayItem; }
    engine::ImageButton* mainButton() const { return mainItem; }
    int shown() const { return shownProgress; }

  private:
    engine::TextLabel* progressLabel = nullptr;
    engine::ProgressBar* progressBar = nullptr;
    engine::ImageButton* replayItem = nullptr;
    engine::ImageButton* mainItem = nullptr;
    int32_t shownProgress = 0;
};

}  // namespace block
