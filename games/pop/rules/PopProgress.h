#pragma once
// The star-popping fields of the game model and how a game moves them: opening a stage (a
// resumed or a new board), keeping the board and score after each move, passing or failing a
// stage, the paid retry of a failed stage, giving up, and coins.

#include <functional>
#include <ostream>

#include "games/pop/rules/PopStage.h"

namespace pop {

// The model's fields, named as the model names them; the first seven are kept on disk.
struct PopProgress {
    bool isPopContinue = false;  // popBoard holds an unfinished game
    int popCoins = kPopStartCoins;
    int popTargetLevel = 1;      // the stage to play
    int popTargetScore = 0;      // the score so far
    int popTempTargetScore = 0;  // the score on passing the last passed stage
    int popTempTargetLevel = 0;  // the stage that failed last
    PopStoredBoard popBoard{};   // row * 10 + column
    // Run-time only.
    bool isPopDelayStart = false;
    bool isPopStageFailed = false;
    int popMode = 0;  // the hint overlay's kind: 1 stage failed, 2 store
    int popFailedScore = 0;

    bool operator==(const PopProgress&) const = default;
};

inline constexpr int kPopModeFailed = 1;
inline constexpr int kPopModeStore = 2;

struct PopOpening {
    PopStage stage;
    bool resumed = false;       // the kept board was rebuilt
    bool delayedStart = false;  // the start banner waits 0.5 s (after a retry)
};

// The stage screen's set-up: the kept board when there is one (and it is sound), otherwise a
// new board, kept at once. A resumed board without moves ends its stage at once.
PopOpening popOpenStage(PopProgress& progress, const std::function<uint32_t()>& random);

// After a move or a paint: the board and the score are kept together, so a game resumed after
// the process died neither repeats a move's points nor loses them. A move that ended the stage
// leaves nothing to resume.
void popKeepMove(PopProgress& progress, const PopStage& stage);

// The stage result once its end has played. Returns whether an interstitial is due (an even
// stage passed).
bool popFinishStage(PopProgress& progress, const PopStage& stage);

enum class PopRetry {
    Retried,
    NeedsAd,     // fewer than 5 coins: the tick asks for a rewarded ad and the overlay stays
    NotOffered,  // no failed stage waits for a retry
};
// The failed overlay's tick: 5 coins replay the failed stage from the score it began with.
PopRetry popRetry(PopProgress& progress);
// The failed overlay's close: the game is over; the model already holds a new game.
void popGiveUp(PopProgress& progress);

// Spends coins (a negative amount gains them, -20 for a watched ad); always the model's.
inline void popUpdateCoins(PopProgress& progress, int amount) {
    progress.popCoins -= amount;
}

std::ostream& operator<<(std::ostream& out, const PopProgress& progress);
std::ostream& operator<<(std::ostream& out, PopRetry retry);

}  // namespace pop
