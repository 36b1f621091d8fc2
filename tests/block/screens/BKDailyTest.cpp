// The daily challenge: the day's board with its numbered blocks, the daily draw, a clear
// through numbered blocks with its progress, the points that count only into the total, the
// completion judged when the fill starts, and the daily result screen's count-up.

#include <gtest/gtest.h>

#include "data/BlockDaily.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ProgressBar.h"
#include "games/block/BKDailyOver.h"
#include "games/block/BKOver.h"
#include "tests/block/screens/BKScreenFixture.h"

namespace block::screentest {
namespace {

constexpr int kThreeInARow = 2;  // mask row 3, columns 1 to 3

// A seed of the arc4random stream after which the day's first draw gives three in a row in
// slots 0 and 1.
uint64_t seedForTwoRows() {
    for (uint64_t seed = 1;; ++seed) {
        engine::Random random(seed);
        const Random source = [&random] { return random.u32(); };
        const int a = drawPiece(source, kDailyCutoffs);
        const int b = drawPiece(source, kDailyCutoffs);
        if (a == kThreeInARow && b == kThreeInARow) return seed;
    }
}

// The day's board as given: its numbered blocks carry their numbers; nothing is read from or
// written to the kept game; the total of the numbers is in the model, the progress is 0.
TEST_F(BKScreens, TheDailyBoardShowsItsNumbers) {
    model().bkBoard[10] = 7;  // a kept game's value the daily game must not touch
    model().bkDailyProgress = 55;
    BKDaily* daily = openDaily(3);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(model().bkDailyTotal, 40);
    EXPECT_EQ(model().bkDailyProgress, 0);
    for (int column = 0; column < 9; ++column)
        for (int row = 0; row < 9; ++row) {
            const int v = kDayType[3][column * 9 + row];
            BKBoard* cell = daily->cellAt(column, row);
            EXPECT_EQ(cell->isOccupied, v != 0);
            EXPECT_EQ(cell->number, v >= 2 ? v : 0);
            if (v >= 2) {
                ASSERT_NE(cell->numberLabel, nullptr);
                EXPECT_EQ(cell->numberLabel->text(), std::to_string(v));
            } else {
                EXPECT_EQ(cell->numberLabel, nullptr);
            }
        }
    EXPECT_EQ(model().bkBoard[10], 7);
    EXPECT_EQ(daily->troughPieces().size(), 3u);
    keepShot("daily");
}

// Board 0's row 4 holds three blocks numbered 2 in its middle: two rows of three fill it. The
// clear hits the three, which keep their blocks with a 1; the progress grows by
// 1 + (90 / 34) * 3 + 1 = 8; the points go into the total score only.
TEST_F(BKScreens, AClearThroughNumberedBlocksRaisesTheProgress) {
    engine::Random::instance().seedU32(seedForTwoRows());
    model().bkScore = 300;
    model().bkTotalScore = 1000;
    BKDaily* daily = openDaily(0);
    ASSERT_EQ(daily->pieceInSlot(0)->blockType, kThreeInARow);
    ASSERT_EQ(daily->pieceInSlot(1)->blockType, kThreeInARow);
    drop(daily, 0, -1, 7);  // columns 0 to 2 of row 4
    EXPECT_EQ(model().bkDailyProgress, 0);
    drop(daily, 1, 5, 7);  // columns 6 to 8: the row is full
    EXPECT_EQ(model().bkDailyProgress, 8);
    for (int column = 3; column <= 5; ++column) {
        EXPECT_TRUE(daily->cellAt(column, 4)->isOccupied);
        EXPECT_EQ(daily->cellAt(column, 4)->number, 1);
    }
    EXPECT_FALSE(daily->cellAt(0, 4)->isOccupied);
    h().advance(0.6);
    for (int column = 3; column <= 5; ++column)
        EXPECT_EQ(daily->cellAt(column, 4)->numberLabel->text(), "1") << "after the count-down";
    h().advance(2);
    EXPECT_EQ(daily->shownScore(), 3 + 20) << "the first row of three, then the clear";
    EXPECT_EQ(model().bkTotalScore, 1023);
    EXPECT_EQ(model().bkScore, 300);
}

// A block numbered 3 counts down to 1 over three hits, each shown after its fade; the third
// takes the number away, the fourth the block, after its flash.
TEST_F(BKScreens, ANumberedCellTakesItsHits) {
    h().runBareScreen();
    BKBoard* cell = BKBoard::createBoard();
    ASSERT_NE(cell, nullptr);
    h().runningScreen()->addChild(cell);
    cell->number = 3;
    cell->addBlockToBoard();
    cell->addValueToBoard();
    engine::TextLabel* label = cell->numberLabel;
    ASSERT_NE(label, nullptr);
    const engine::Strong<engine::TextLabel> keepLabel(label);  // past its removal
    EXPECT_EQ(label->text(), "3");
    for (const char* shown : {"2", "1"}) {
        cell->removeBlock();
        EXPECT_EQ(label->text(), std::string(shown) == "2" ? "3" : "2") << "until the fade ends";
        h().advance(0.35);
        EXPECT_EQ(label->text(), shown);
        EXPECT_TRUE(cell->isOccupied);
    }
    cell->removeBlock();
    EXPECT_EQ(cell->number, 0);
    EXPECT_EQ(cell->numberLabel, nullptr);
    h().advance(0.3);
    EXPECT_EQ(label->parent(), nullptr) << "the label is gone";
    EXPECT_TRUE(cell->isOccupied);
    BKSprite* block = cell->blockSprite;
    ASSERT_NE(block, nullptr);
    const engine::Strong<BKSprite> keepBlock(block);
    cell->removeBlock();
    EXPECT_FALSE(cell->isOccupied);
    EXPECT_EQ(*block->shownFrameName(), "bk_4.png");
    h().advance(0.3);
    EXPECT_EQ(cell->blockSprite, nullptr);
    EXPECT_EQ(block->parent(), nullptr);
}

// A damaged board number plays board 0, and the model holds it.
TEST_F(BKScreens, ADamagedDailyBoardNumberPlaysBoardZero) {
    BKDaily* daily = openDaily(77);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->game().level(), 0);
    EXPECT_EQ(model().bkCurrLevel, 0);
    EXPECT_EQ(model().bkDailyTotal, 34);
}

// The daily screen's judgement at the start of the fill: 100 or more completes the day.
class DailyProbe : public BKDaily {
  public:
    using BKDaily::fillStarts;
};

TEST_F(BKScreens, AProgressOfOneHundredCompletesTheDay) {
    for (int progress : {99, 100, 130}) {
        model().isBKDailyComplete = false;
        model().bkCurrLevel = 0;
        auto* probe = engine::create<DailyProbe>();
        ASSERT_NE(probe, nullptr);
        h().runScreen(probe);
        h().step();
        model().bkDailyProgress = progress;
        probe->fillStarts();
        EXPECT_EQ(model().isBKDailyComplete, progress >= 100) << progress;
    }
}

// --- The daily result screen -------------------------------------------------------------------

class BKDailyResult : public BKScreens {
  protected:
    BKDailyOver* openResult(int progress, bool complete) {
        model().bkDailyProgress = progress;
        model().isBKDailyComplete = complete;
        h().runScreen(BKDailyOver::createScene());
        h().step();
        return running<BKDailyOver>();
    }
};

// 130 is lowered to 100 and counted up in 100 steps of 0.02 s after 0.25 s; the replay button
// is hidden on a complete day and the main button takes the light look.
TEST_F(BKDailyResult, ACompleteDayCountsUpToOneHundred) {
    model().bkTotalScore = 2222;
    BKDailyOver* over = openResult(130, true);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(model().bkDailyProgress, 100);
    EXPECT_EQ(over->progressText()->text(), " ");
    EXPECT_FALSE(h().isShown(over->replayButton()));
    EXPECT_EQ(over->mainButton()->normalPicture()->color(), kLight);
    h().advance(0.25 + 49 * 0.02);
    EXPECT_NEAR(over->shown(), 50, 1);
    EXPECT_FLOAT_EQ(over->bar()->percentage(), float(over->shown()));
    EXPECT_EQ(over->progressText()->text(), std::to_string(over->shown()) + "% done");
    h().advance(2);
    EXPECT_EQ(over->shown(), 100);
    EXPECT_EQ(over->progressText()->text(), "100% done");
    EXPECT_EQ(h().host().count("AdManage", "showInters"), 1u);
    EXPECT_EQ(h().host().calls().back().args,
              (std::vector<engine::HostArg>{2222, std::string("playshelf_block")}));
    EXPECT_EQ(timesPlayed("bk_over.mp3"), 1u);
    keepShot("daily_over");
}

// A progress of 1 shows 1 after 0.25 s; one of 0 shows the 0 text at once, the bar empty.
// Replay starts the same board afresh.
TEST_F(BKDailyResult, SmallProgressAndReplay) {
    BKDailyOver* over = openResult(1, false);
    h().advance(0.2);
    EXPECT_EQ(over->shown(), 0);
    h().advance(0.1);
    EXPECT_EQ(over->progressText()->text(), "1% done");
    h().advance(1);
    EXPECT_EQ(over->shown(), 1);

    over = openResult(0, false);
    EXPECT_EQ(over->progressText()->text(), "0% done");
    EXPECT_FLOAT_EQ(over->bar()->percentage(), 0);
    ASSERT_TRUE(h().isShown(over->replayButton()));
    EXPECT_EQ(over->mainButton()->normalPicture()->color(), kBlue);
    model().bkCurrLevel = 3;
    tapNode(over->replayButton());
    h().advance(0.6);
    BKDaily* daily = running<BKDaily>();
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->game().level(), 3);
    EXPECT_EQ(model().bkDailyProgress, 0);
}

// In Chinese the result screens fill the Chinese formats: the score and the per cent.
TEST_F(BKDailyResult, TheChineseTexts) {
    run_.files().setSearchFolders(shell::resourceFolders("zh-Hans.lproj"));
    model().languageCode = shell::kLanguageChinese;
    BKDailyOver* over = openResult(50, false);
    h().advance(2);
    EXPECT_EQ(over->progressText()->text(), "完成 50%");
    EXPECT_NE(h().findByText("重玩"), nullptr);
    keepShot("daily_over_zh");

    model().bkScore = 1234;
    h().runScreen(BKOver::createScene());
    h().step();
    EXPECT_NE(h().findByText("得分 1234"), nullptr);
    EXPECT_NE(h().findByText("首页"), nullptr);
}

}  // namespace
}  // namespace block::screentest
