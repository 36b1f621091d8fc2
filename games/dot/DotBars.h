#pragma once
// The two bars of the dot-linking play screen: on top the moves left (red from five on) and
// the level's targets with their progress; at the bottom the score with the level's number
// and the star that steps up as the score passes 25 % and 35 % of the level's scale.

#include <vector>

#include "engine/core/Node.h"
#include "games/dot/rules/DotPlay.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

namespace dot {

class DotBars : public engine::Node {
  public:
    static DotBars* create(const DotPlay& play, int level, engine::Size visible);
    // Shows the moves, targets and score of `play`; plays the done sound for a target met.
    void update(const DotPlay& play);
    // The bars leave the screen (end of a game) or come back (a continue).
    void slideOut();
    void slideIn();

    engine::TextLabel* movesLabel() const { return moves_; }
    engine::TextLabel* scoreLabel() const { return score_; }

  private:
    bool build(const DotPlay& play, int level, engine::Size visible);

    engine::Node* top_ = nullptr;
    engine::Node* bottom_ = nullptr;
    engine::TextLabel* moves_ = nullptr;
    engine::TextLabel* score_ = nullptr;
    engine::Sprite* star_ = nullptr;
    std::vector<engine::TextLabel*> targetLabels_;
    std::vector<engine::Sprite*> targetMarks_;
    std::vector<bool> doneShown_;
    int starStep_ = 1;
    bool goldShown_ = false;
    float slide_ = 0;
};

}  // namespace dot
