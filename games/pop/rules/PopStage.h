#pragma once
// One stage of the star-popping game: its board, the score carried through the game, the
// stage's target, the bomb and paint items paid with coins, and the stage end. Every call
// computes its whole effect at once; the screen plays the returned steps as animations.

#include <optional>
#include <ostream>
#include <vector>

#include "engine/base/Saturating.h"
#include "games/pop/rules/PopBoard.h"

namespace pop {

// The score a stage asks for, stage from 1 (below 1 counts as 1).
int popTarget(int stage);
// The bonus of a stage that ends with `left` stars on the board.
int popBonus(int left);

enum class PopItemMode {
    None,
    BombArmed,   // the next tap on a star bombs it
    PaintArmed,  // the next tap on a star selects it for painting
    PaintPanel,  // a star is selected and the colour panel is open
};

// What pressing the bomb or paint button did.
enum class PopItemPress {
    Armed,
    Disarmed,
    NeedsAd,  // too few coins: the button asks for a rewarded ad instead
    Ignored,  // the panel is open or the stage is over
};

// The end of a stage: no two 4-adjacent stars share a colour any more.
struct PopStageEnd {
    int left = 0;                    // stars still on the board
    int bonus = 0;                   // popBonus(left)
    std::vector<PopCell> leftovers;  // popped in this order, bottom row first
    int scoreBefore = 0;             // the score before the bonus
    int finalScore = 0;              // with the bonus
    bool reachedByBonus = false;     // the bonus first brought the score to the target
    bool passed = false;             // finalScore reaches the target
    bool operator==(const PopStageEnd&) const = default;
};

struct PopMove {
    enum class Kind {
        None,         // nothing happened (no group, an empty cell, input off)
        Pop,          // a group popped
        Bomb,         // a bomb removed stars
        PaintSelect,  // a star was selected for painting; the panel opens
    };
    Kind kind = Kind::None;
    std::vector<PopCell> removed;  // in popping order
    int pointsPerStar = 0;         // 5 x group size for a pop, 0 for a bomb
    int reachedAt = -1;            // index in `removed` whose points first reached the target
    int coinsSpent = 0;
    PopSettle settle;                // the fall and the column shift that followed
    std::optional<PopStageEnd> end;  // the move ended the stage
    bool operator==(const PopMove&) const = default;
};

class PopStage {
  public:
    PopStage(int stage, int score, PopBoard board, int coins);

    // A tap on a cell (the first star hit): pops its group, or uses the armed item.
    PopMove tap(int row, int column);
    // The header buttons: arming one item disarms the other; nothing is spent until use.
    PopItemPress pressBomb();
    PopItemPress pressPaint();
    // The colour (1 to 5) chosen on the panel for the selected star; false when no panel is
    // open or the colour is not a star colour. A paint that leaves no pair ends the stage,
    // so a board without moves cannot stay in play.
    bool choosePaint(int colour);
    // The panel's back button: nothing is spent and the star keeps its colour.
    void cancelPaint();

    // The end-of-stage test, for a board resumed from the store; ends the stage when no move
    // is left (also for an empty board).
    std::optional<PopStageEnd> checkEnd();
    // The stage end that a move or a paint brought, until the next stage.
    const std::optional<PopStageEnd>& end() const { return end_; }

    // Coins spent (negative: gained, e.g. -20 for a watched ad).
    void updateCoins(int amount) { coins_ = engine::saturatingAdd(coins_, -amount); }
    void setCoins(int coins) { coins_ = coins; }

    const PopBoard& board() const { return board_; }
    int stage() const { return stage_; }
    int score() const { return score_; }
    int target() const { return target_; }
    int coins() const { return coins_; }
    bool reached() const { return reached_; }
    PopItemMode mode() const { return mode_; }
    // The star chosen for painting while the panel is open.
    std::optional<PopCell> selected() const { return selected_; }

    bool operator==(const PopStage&) const = default;

  private:
    PopMove popGroup(int row, int column);
    PopMove useBomb(int row, int column);
    PopMove selectForPaint(int row, int column);
    // The score reached the target for the first time on this stage.
    bool markReached();
    std::optional<PopStageEnd> runEndTest();

    int stage_;
    int score_;
    int target_;
    PopBoard board_;
    int coins_;
    bool reached_ = false;
    PopItemMode mode_ = PopItemMode::None;
    std::optional<PopCell> selected_;
    std::optional<PopStageEnd> end_;
};

std::ostream& operator<<(std::ostream& out, PopItemMode mode);
std::ostream& operator<<(std::ostream& out, PopItemPress press);
std::ostream& operator<<(std::ostream& out, const PopStageEnd& end);
std::ostream& operator<<(std::ostream& out, const PopMove& move);
std::ostream& operator<<(std::ostream& out, const PopStage& stage);

}  // namespace pop
