/*
 * Carries the kept progress through a stage: opening, keeping each move, finishing, and a retry or
 * giving up after a failure. The functions change only the record passed in; reading and storing
 * it is left to the caller. A failure puts the stage number aside and resets the game to stage 1,
 * and popRetry brings the stage back from there.
 */
#include "games/pop/rules/PopProgress.h"

#include "engine/base/Saturating.h"

namespace pop {

PopOpening popOpenStage(PopProgress& progress, const std::function<uint32_t()>& random) {
    std::optional<PopBoard> board;
    if (progress.isPopContinue) board = PopBoard::fromStored(progress.popBoard);
    const bool resumed = board.has_value();
    if (!resumed) {
        board = PopBoard::draw(random);
        progress.isPopContinue = true;
        progress.popBoard = board->toStored();
    }
    PopOpening opening{
        PopStage(progress.popTargetLevel, progress.popTargetScore, *board, progress.popCoins),
        resumed, progress.isPopDelayStart};
    // Cleared after the opening has copied it, so the delay applies to a single opening.
    progress.isPopDelayStart = false;
    // A drawn board may have no pair too, however unlikely; either way it must not stay stuck.
    if (opening.stage.checkEnd()) popKeepMove(progress, opening.stage);
    return opening;
}

void popKeepMove(PopProgress& progress, const PopStage& stage) {
    progress.popBoard = stage.board().toStored();
    if (stage.end()) {
        progress.isPopContinue = false;
        // This holds only until popFinishStage replaces it, with the final score after a pass or
        // with 0 after a failure.
        progress.popTargetScore = stage.end()->scoreBefore;
    } else {
        progress.popTargetScore = stage.score();
    }
}

bool popFinishStage(PopProgress& progress, const PopStage& stage) {
    if (!stage.end()) return false;
    const PopStageEnd& end = *stage.end();
    progress.isPopContinue = false;
    if (!end.passed) {
        progress.isPopStageFailed = true;
        progress.popTempTargetLevel = stage.stage();
        progress.popFailedScore = end.finalScore;
        progress.popTargetLevel = 1;
        progress.popTargetScore = 0;
        progress.popMode = kPopModeFailed;
        return false;
    }
    progress.popTargetLevel = engine::saturatingAdd(stage.stage(), 1);
    progress.popTargetScore = end.finalScore;
    // A failure leaves this value alone, so it still tells the score with which the failed stage
    // began.
    progress.popTempTargetScore = end.finalScore;
    return stage.stage() % 2 == 0;
}

PopRetry popRetry(PopProgress& progress) {
    if (!progress.isPopStageFailed) return PopRetry::NotOffered;
    // Nothing has changed yet, so the offer stands and the retry can be asked for again with more
    // coins.
    if (progress.popCoins < kPopRetryCost) return PopRetry::NeedsAd;
    progress.isPopStageFailed = false;
    progress.popTargetLevel = progress.popTempTargetLevel;
    // A stage 3 failed after ending stage 2 with 4000 restarts at 4000. Stage 1 restarts at 0,
    // whatever score an earlier game left here.
    progress.popTargetScore = progress.popTempTargetLevel >= 2 ? progress.popTempTargetScore : 0;
    popUpdateCoins(progress, kPopRetryCost);
    progress.isPopDelayStart = true;
    return PopRetry::Retried;
}

void popGiveUp(PopProgress& progress) {
    // Only the offer goes; popFinishStage has already set stage 1 and score 0.
    progress.isPopStageFailed = false;
}

std::ostream& operator<<(std::ostream& out, const PopProgress& p) {
    out << "{continue " << p.isPopContinue << ", coins " << p.popCoins << ", stage "
        << p.popTargetLevel << ", score " << p.popTargetScore << ", temp " << p.popTempTargetLevel
        << "/" << p.popTempTargetScore << ", failed " << p.isPopStageFailed << " at "
        << p.popFailedScore << ", delay " << p.isPopDelayStart << ", mode " << p.popMode
        << ", board ";
    for (int v : p.popBoard) out << v;
    return out << "}";
}

std::ostream& operator<<(std::ostream& out, PopRetry retry) {
    // Indexed by the enumerator's value, so the names must keep the enum's order.
    static const char* const kNames[] = {"Retried", "NeedsAd", "NotOffered"};
    return out << kNames[static_cast<int>(retry)];
}

}  // namespace pop
