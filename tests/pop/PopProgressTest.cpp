/*
 * Checks how a stage passes in and out of the stored PopProgress. popOpenStage builds a stage from
 * it, drawing a board or resuming the kept one, and popKeepMove writes board and score back after
 * a move. popFinishStage records a pass or a failure; after a failure popRetry or popGiveUp
 * settles where the next opening starts. isPopContinue tells whether the kept board may be
 * resumed, so many of the tests follow it from call to call.
 */
#include <gtest/gtest.h>

#include "games/pop/rules/PopProgress.h"
#include "tests/pop/PopTestBoards.h"

namespace pop {
namespace {

// Counts its draws so a test can tell a drawn board from a resumed one.
struct CountingRandom {
    int draws = 0;
    // The function holds a pointer to this object, so the object must outlive its use. A temporary
    // CountingRandom written inside a call lives until that whole expression ends, which covers
    // the draws popOpenStage makes.
    std::function<uint32_t()> source() {
        return [this] { return static_cast<uint32_t>(draws++); };
    }
};

TEST(PopProgress, ANewGameDrawsABoardAndKeepsItAtOnce) {
    PopProgress progress;
    CountingRandom random;
    const PopOpening opening = popOpenStage(progress, random.source());
    EXPECT_EQ(random.draws, 100);
    EXPECT_FALSE(opening.resumed);
    EXPECT_TRUE(progress.isPopContinue);
    // The board is stored before the first move, so opening again without a move resumes it
    // instead of drawing another.
    EXPECT_EQ(progress.popBoard, opening.stage.board().toStored());
    EXPECT_EQ(opening.stage.stage(), 1);
    EXPECT_EQ(opening.stage.score(), 0);
    EXPECT_EQ(opening.stage.target(), 1000);
    EXPECT_EQ(opening.stage.coins(), kPopStartCoins);
}

TEST(PopProgress, AKeptBoardIsResumedWithItsStageAndScore) {
    PopProgress progress;
    progress.isPopContinue = true;
    progress.popTargetLevel = 4;
    progress.popTargetScore = 5000;
    progress.popCoins = 7;
    const PopBoard kept = popBoardOf({"1122", "3434"});
    progress.popBoard = kept.toStored();
    CountingRandom random;
    const PopOpening opening = popOpenStage(progress, random.source());
    EXPECT_EQ(random.draws, 0);
    EXPECT_TRUE(opening.resumed);
    EXPECT_EQ(opening.stage.board(), kept);
    EXPECT_EQ(opening.stage.stage(), 4);
    EXPECT_EQ(opening.stage.score(), 5000);
    EXPECT_EQ(opening.stage.target(), 6520);
    EXPECT_EQ(opening.stage.coins(), 7);
    EXPECT_FALSE(opening.stage.end());
}

TEST(PopProgress, ADamagedKeptBoardGivesANewBoard) {
    PopProgress progress;
    progress.isPopContinue = true;
    // isPopContinue is not enough to resume: 9 lies outside 0 to 5, so the kept board is dropped,
    // 100 draws replace it and the new board overwrites the damaged array.
    progress.popBoard[42] = 9;
    CountingRandom random;
    const PopOpening opening = popOpenStage(progress, random.source());
    EXPECT_FALSE(opening.resumed);
    EXPECT_EQ(random.draws, 100);
    EXPECT_EQ(progress.popBoard, opening.stage.board().toStored());
}

TEST(PopProgress, AKeptBoardWithoutMovesEndsItsStageAtOnce) {
    PopProgress progress;
    progress.isPopContinue = true;
    progress.popTargetScore = 300;
    progress.popBoard = popChequerBoard().toStored();
    const PopOpening opening = popOpenStage(progress, CountingRandom().source());
    ASSERT_TRUE(opening.stage.end());
    // 100 stars left earn no bonus, so the score stays at 300, short of the 1000 that stage 1 asks
    // for.
    EXPECT_FALSE(opening.stage.end()->passed);
    EXPECT_FALSE(progress.isPopContinue);  // never resumed again
    EXPECT_EQ(progress.popTargetScore, 300);
}

TEST(PopProgress, ADelayedStartIsTakenOnce) {
    PopProgress progress;
    progress.isPopDelayStart = true;
    EXPECT_TRUE(popOpenStage(progress, CountingRandom().source()).delayedStart);
    // Opening clears the flag as well as reporting it; left set, it would delay the next opening
    // too.
    EXPECT_FALSE(progress.isPopDelayStart);
    EXPECT_FALSE(popOpenStage(progress, CountingRandom().source()).delayedStart);
}

TEST(PopProgress, EachMoveKeepsBoardAndScoreTogether) {
    PopProgress progress;
    progress.isPopContinue = true;
    progress.popBoard = popBoardOf({"1122", "3434"}).toStored();
    PopOpening opening = popOpenStage(progress, CountingRandom().source());
    // Row 1 is the upper row here. Its two 1s score 2 x 10 = 20, and the pair of 2s beside them
    // keeps the stage going. The tap has to come before popKeepMove, which takes board and score
    // from the stage.
    opening.stage.tap(1, 0);
    popKeepMove(progress, opening.stage);
    EXPECT_EQ(progress.popTargetScore, 20);
    EXPECT_EQ(progress.popBoard, opening.stage.board().toStored());
    EXPECT_TRUE(progress.isPopContinue);
    // The last pair: the leftovers are kept but not resumed, and the score is the one before
    // the bonus until the stage's result is written.
    opening.stage.tap(1, 2);
    popKeepMove(progress, opening.stage);
    EXPECT_FALSE(progress.isPopContinue);
    EXPECT_EQ(progress.popTargetScore, 40);
    EXPECT_EQ(progress.popBoard, popBoardOf({"3434"}).toStored());
}

// A stage ended by its last pair: `score` before the last pop of 20 points, 18 leftovers and
// so no bonus.
PopStage endedStage(int stageNumber, int score) {
    // The tap pops the two 1s, and the 5 and 2 above them fall to row 0. That leaves 5234343434
    // below ..52434343, where no neighbours match, so this single tap ends the stage with 18
    // stars.
    PopStage stage(stageNumber, score, popBoardOf({"5252434343", "1134343434"}), 30);
    stage.tap(0, 0);
    return stage;
}

TEST(PopProgress, APassedStageOpensTheNextWithItsScore) {
    struct Case {
        int stage;
        bool interstitial;
    };
    for (const Case& c : std::vector<Case>{{1, false}, {2, true}, {3, false}, {4, true}}) {
        PopProgress progress;
        // Starting at the target guarantees a pass: stage 2 ends with 2500 + 20 = 2520. The result
        // of popFinishStage is true after the even stages here.
        const PopStage stage = endedStage(c.stage, popTarget(c.stage));
        ASSERT_TRUE(stage.end() && stage.end()->passed);
        EXPECT_EQ(popFinishStage(progress, stage), c.interstitial) << c.stage;
        EXPECT_EQ(progress.popTargetLevel, c.stage + 1);
        EXPECT_EQ(progress.popTargetScore, stage.end()->finalScore);
        // This copy remembers the score the next stage starts from, so that a retry of that stage
        // can go back to it.
        EXPECT_EQ(progress.popTempTargetScore, stage.end()->finalScore);
        EXPECT_FALSE(progress.isPopStageFailed);
        EXPECT_FALSE(progress.isPopContinue);
    }
}

TEST(PopProgress, AFailedStageStartsANewGameAndOffersTheRetry) {
    PopProgress progress;
    progress.popTargetLevel = 3;
    progress.popTempTargetScore = 2600;
    // 2600 + 20 = 2620 misses the 4500 of stage 3. Level and score are reset to a new game at
    // once, so the failed stage's number has to survive in popTempTargetLevel for a retry.
    const PopStage stage = endedStage(3, 2600);
    ASSERT_FALSE(stage.end()->passed);
    EXPECT_FALSE(popFinishStage(progress, stage));
    EXPECT_TRUE(progress.isPopStageFailed);
    EXPECT_EQ(progress.popTempTargetLevel, 3);
    EXPECT_EQ(progress.popFailedScore, 2620);
    EXPECT_EQ(progress.popTargetLevel, 1);
    EXPECT_EQ(progress.popTargetScore, 0);
    EXPECT_EQ(progress.popMode, kPopModeFailed);
    EXPECT_FALSE(progress.isPopContinue);
}

TEST(PopProgress, RetryCostsFiveCoinsAndReplaysFromTheStagesStartScore) {
    struct Case {
        const char* name;
        int coins, failedStage;
        PopRetry result;
        int stage, score, coinsAfter;
    };
    for (const Case& c : std::vector<Case>{
             {"exactly five coins", 5, 3, PopRetry::Retried, 3, 2600, 0},
             {"four coins ask for an ad", 4, 3, PopRetry::NeedsAd, 1, 0, 4},
             {"stage 1 starts from 0", 30, 1, PopRetry::Retried, 1, 0, 25},
         }) {
        SCOPED_TRACE(c.name);
        PopProgress progress;
        progress.popCoins = c.coins;
        progress.popTempTargetScore = 2600;  // stale for a stage-1 failure
        // The stage itself began at 0, yet a retried stage 3 gets 2600: the score comes from
        // popTempTargetScore, not from the failed stage. Stage 1 has no earlier score to go back
        // to and ignores that value. With four coins nothing is spent and the offer stays open.
        popFinishStage(progress, endedStage(c.failedStage, 0));
        EXPECT_EQ(popRetry(progress), c.result);
        EXPECT_EQ(progress.popTargetLevel, c.stage);
        EXPECT_EQ(progress.popTargetScore, c.score);
        EXPECT_EQ(progress.popCoins, c.coinsAfter);
        EXPECT_EQ(progress.isPopStageFailed, c.result == PopRetry::NeedsAd);
        EXPECT_EQ(progress.isPopDelayStart, c.result == PopRetry::Retried);
    }
}

TEST(PopProgress, NoRetryWithoutAFailedStage) {
    PopProgress progress;
    const PopProgress before = progress;
    EXPECT_EQ(popRetry(progress), PopRetry::NotOffered);
    EXPECT_EQ(progress, before);
    // Once retried, a second tick does not spend again.
    popFinishStage(progress, endedStage(2, 0));
    ASSERT_EQ(popRetry(progress), PopRetry::Retried);
    EXPECT_EQ(popRetry(progress), PopRetry::NotOffered);
    EXPECT_EQ(progress.popCoins, kPopStartCoins - kPopRetryCost);
}

TEST(PopProgress, ADamagedStageNumberPlaysStageOne) {
    PopProgress progress;
    progress.popTargetLevel = 0;
    const PopOpening opening = popOpenStage(progress, CountingRandom().source());
    EXPECT_EQ(opening.stage.stage(), 1);
    EXPECT_EQ(opening.stage.target(), 1000);
}

TEST(PopProgress, ARetriedStageOpensOnANewBoardAfterTheDelay) {
    PopProgress progress;
    progress.popTempTargetScore = 2600;
    popFinishStage(progress, endedStage(3, 2600));
    ASSERT_EQ(popRetry(progress), PopRetry::Retried);
    CountingRandom random;
    const PopOpening opening = popOpenStage(progress, random.source());
    EXPECT_FALSE(opening.resumed);
    EXPECT_TRUE(opening.delayedStart);
    EXPECT_EQ(opening.stage.stage(), 3);
    EXPECT_EQ(opening.stage.score(), 2600);
    // The coins come from the progress, less the retry cost. The 30 coins given to the stage in
    // endedStage are not copied back by popFinishStage.
    EXPECT_EQ(opening.stage.coins(), kPopStartCoins - kPopRetryCost);
}

TEST(PopProgress, GivingUpLeavesANewGame) {
    PopProgress progress;
    popFinishStage(progress, endedStage(2, 0));
    // The failure has already reset level and score; giving up withdraws the retry offer and
    // leaves them as they are.
    popGiveUp(progress);
    EXPECT_FALSE(progress.isPopStageFailed);
    EXPECT_EQ(progress.popTargetLevel, 1);
    EXPECT_EQ(progress.popTargetScore, 0);
}

TEST(PopProgress, CoinsAreSpentAndARewardAddsTwenty) {
    PopProgress progress;
    progress.popCoins = 3;
    popUpdateCoins(progress, kPopBombCost);
    EXPECT_EQ(progress.popCoins, 0);
    // The amount is a cost, so a negative one adds: 3 - 3 = 0 after the bomb, then 0 + 20 = 20.
    popUpdateCoins(progress, -kPopRewardCoins);
    EXPECT_EQ(progress.popCoins, 20);
}

}  // namespace
}  // namespace pop
