#pragma once
// One dot-linking game: the board with the level's targets, moves left, score and state, and
// the turns a player makes (a link or square, the erase, arrow and shuffle items), each
// settled at once. The play screen animates the board's events of each turn.

#include <vector>

#include "games/dot/rules/DotBoard.h"
#include "games/dot/rules/DotPath.h"

namespace dot {

enum class DotState { Playing = 0, Over = 1, Won = 2, NoPair = 3 };

// Level numbers of the first level that offers each item.
inline constexpr int kShuffleFromLevel = 4;
inline constexpr int kEraseFromLevel = 14;
inline constexpr int kArrowFromLevel = 24;

struct DotTargetProgress {
    DotTarget target;
    int progress = 0;
    bool done = false;
};

class DotPlay {
  public:
    DotPlay() = default;
    // A copy reports to its own targets (the bot plays copies ahead).
    DotPlay(const DotPlay& other);
    DotPlay& operator=(const DotPlay& other);

    // Starts `spec`; false when its board can never hold a pair (the game starts as lost).
    bool start(const DotLevelSpec& spec, DotRandom random);

    const DotBoard& board() const { return board_; }
    DotBoard& board() { return board_; }
    DotState state() const { return state_; }
    int movesLeft() const { return movesLeft_; }
    int levelMoves() const { return levelMoves_; }
    int score() const { return score_; }
    const std::vector<DotTargetProgress>& targets() const { return targets_; }
    // The star scale: the level's moves times 100.
    int starScale() const { return levelMoves_ * 100; }
    // Whether the last turn started or stopped by a burnt fire, an erase or an anchor leaving.
    bool fireSpreadSkipped() const { return fireSpreadSkipped_; }

    // A release of `path`: clears what it takes and spends a move; false when it took nothing.
    bool release(const DotPath& path);
    // Items; none spends a move. Erase takes one colour dot, anchor or fire (never a block).
    bool erase(DotCell cell);
    // Arrow takes every dot of the colour of `cell`.
    bool arrow(DotCell cell);
    // Shuffle rearranges the colour dots; no turn end.
    bool shuffle();
    // After a banner for a board without pairs: reshuffle and play on (or lose when no
    // arrangement can give a pair).
    void resolveNoPair();
    // Ten more moves for a lost game; false (and nothing changes) for any other state.
    bool continueAfterLoss();

    // The end bonus of a won game: 200 with more than half the level's moves left, else 150,
    // then 100 + k for the k-th move left.
    static int endBonus(int movesLeft, int levelMoves);
    // Stars of a final score S against the scale M: strict tests.
    static int starsFor(int score, int scale);
    // Adds the end bonus to the score (once, for a won game) and uses up the moves.
    int takeEndBonus();
    // The same bonus in steps, as the screen counts it up: first the 200 or 150 (once), then
    // one move left after another turns into 100 + k points. Each returns what it added.
    int takeWinBase();
    int takeBonusMove();

  private:
    void report(int amount, int kind);
    void spendMove();
    void endTurn();

    DotBoard board_;
    std::vector<DotTargetProgress> targets_;
    DotState state_ = DotState::Playing;
    int movesLeft_ = 0;
    int levelMoves_ = 0;
    int score_ = 0;
    bool fireSpreadSkipped_ = false;
    bool bonusTaken_ = false;
    int bonusMoves_ = 0;  // moves already turned into points
};

// Item counts kept by the model, and the reward a finished rewarded ad pays by the model's
// reward kind: 1 ten more moves for `lost` (when it is a lost game), 2 erase + 3, 3 shuffle
// + 5, 4 arrow + 1. Returns whether something was granted; the caller resets the kind.
struct DotItemCounts {
    int erase = 3;
    int shuffle = 5;
    int arrow = 1;
};
inline constexpr int kRewardContinue = 1;
inline constexpr int kRewardErase = 2;
inline constexpr int kRewardShuffle = 3;
inline constexpr int kRewardArrow = 4;
bool grantDotReward(int kind, int amount, DotItemCounts& counts, DotPlay* lost);

}  // namespace dot
