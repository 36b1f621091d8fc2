// The block puzzle's title screen: the date check on a fixed calendar with its board of the
// day, the daily button or the done label, the new and continue buttons by the kept game, the
// total score, the ways into the games and back to the list, and the road from the game list.

#include <gtest/gtest.h>

#include "engine/text/TextLabel.h"
#include "shell/MainScene.h"
#include "tests/block/screens/BKScreenFixture.h"

namespace block::screentest {
namespace {

// Noon UTC of a day of 2026 (the virtual clock reads the calendar in UTC).
int64_t noonOf(int month, int day) {
    static constexpr int kDaysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return engine::Clock::kVirtualStart + int64_t(kDaysBefore[month - 1] + day - 1) * 86400;
}

class BKMenuScreen : public BKScreens {
  protected:
    void setDay(int month, int day) { engine::Clock::instance().set(noonOf(month, day)); }
};

// The first run draws a board for the day, stores the date and shows it; a second visit on
// the same day keeps the board and the completion mark; the next day draws again, clears the
// mark and shows the daily button again. The change mark is left false each time.
TEST_F(BKMenuScreen, TheDateCheckPicksTheDaysBoard) {
    setDay(3, 5);
    EXPECT_TRUE(model().isBKChangeDate) << "the stored default";
    BKMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(model().bkYear, 2026);
    EXPECT_EQ(model().bkMonth, 3);
    EXPECT_EQ(model().bkDay, 5);
    EXPECT_FALSE(model().isBKChangeDate);
    EXPECT_GE(model().bkCurrLevel, 0);
    EXPECT_LT(model().bkCurrLevel, 35);
    EXPECT_EQ(menu->dateText()->text(), "Mar 05");
    EXPECT_TRUE(h().isShown(menu->dailyButton()));
    EXPECT_FALSE(h().isShown(menu->doneText()));

    const int board = model().bkCurrLevel;
    model().isBKDailyComplete = true;
    menu = openMenu();
    EXPECT_EQ(model().bkCurrLevel, board);
    EXPECT_TRUE(model().isBKDailyComplete);
    EXPECT_FALSE(h().isShown(menu->dailyButton()));
    EXPECT_TRUE(h().isShown(menu->doneText()));
    EXPECT_EQ(menu->doneText()->text(), "Done");

    setDay(3, 6);
    menu = openMenu();
    EXPECT_EQ(model().bkDay, 6);
    EXPECT_FALSE(model().isBKDailyComplete);
    EXPECT_FALSE(model().isBKChangeDate);
    EXPECT_TRUE(h().isShown(menu->dailyButton()));
    EXPECT_EQ(menu->dateText()->text(), "Mar 06");
}

TEST_F(BKMenuScreen, TheChineseDate) {
    setDay(3, 5);
    model().languageCode = shell::kLanguageChinese;
    BKMenu* menu = openMenu();
    EXPECT_EQ(menu->dateText()->text(), "3月05日");
}

// Without a kept game only the new button shows, blue with a white text; with one the
// continue button shows above it as the blue one and the new button turns light. The total
// score is shown beside its trophy.
TEST_F(BKMenuScreen, ButtonsFollowTheKeptGame) {
    model().bkTotalScore = 4321;
    BKMenu* menu = openMenu();
    EXPECT_FALSE(h().isShown(menu->continueButton()));
    EXPECT_TRUE(h().isShown(menu->newButton()));
    EXPECT_EQ(menu->newButton()->normalPicture()->color(), kBlue);
    EXPECT_EQ(menu->newText()->color(), engine::Color::white());
    EXPECT_FLOAT_EQ(menu->newButton()->position().y, BKMenu::kButtonsY);
    EXPECT_EQ(menu->totalScoreText()->text(), "4321");

    model().isBKContinue = true;
    menu = openMenu();
    EXPECT_TRUE(h().isShown(menu->continueButton()));
    EXPECT_EQ(menu->continueButton()->normalPicture()->color(), kBlue);
    EXPECT_EQ(menu->continueText()->color(), engine::Color::white());
    EXPECT_EQ(menu->newButton()->normalPicture()->color(), kLight);
    EXPECT_EQ(menu->newText()->color(), kBlue);
    EXPECT_GT(menu->continueButton()->position().y, menu->newButton()->position().y);
}

// New drops the kept game and starts an empty board; continue resumes it; both fade. Daily
// opens the day's board; back goes to the game list at once without counting a return.
TEST_F(BKMenuScreen, TheWaysOnFromTheTitle) {
    model().isBKContinue = true;
    model().bkBoard[0] = 1;
    model().bkTrough[0] = 18;
    model().bkScore = 77;
    BKMenu* menu = openMenu();
    h().sounds().clearCalls();
    tapNode(menu->continueButton());
    EXPECT_EQ(played(), std::vector<std::string>{"item2.mp3"});
    h().advance(0.6);
    BKGame* game = running<BKGame>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(h().screenChanges().back().kind, engine::TransitionKind::Fade);
    EXPECT_TRUE(game->play().board().isOccupied(0, 0));
    EXPECT_EQ(game->shownScore(), 77);

    menu = openMenu();
    tapNode(menu->newButton());
    h().advance(0.6);
    game = running<BKGame>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->play().board().occupiedCount(), 0);
    EXPECT_EQ(model().bkBoard[0], 0);
    EXPECT_EQ(model().bkScore, 0);
    EXPECT_TRUE(model().isBKContinue);

    menu = openMenu();
    tapNode(menu->dailyButton());
    h().advance(0.6);
    BKDaily* daily = running<BKDaily>();
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->game().level(), model().bkCurrLevel);

    model().returnCount = 3;
    menu = openMenu();
    tapNode(menu->backButton());
    h().step();
    EXPECT_NE(running<shell::MainScene>(), nullptr);
    EXPECT_EQ(h().screenChanges().back().kind, engine::TransitionKind::None);
    EXPECT_EQ(model().returnCount, 3);
}

// Tag 11 of the game list opens the title screen.
TEST_F(BKMenuScreen, TheGameListOpensTheTitle) {
    h().runScreen(shell::MainScene::createScene());
    h().step();
    auto* list = running<shell::MainScene>();
    ASSERT_NE(list, nullptr);
    // The second page holds the button: a swipe to the left, then a tap on it.
    const float y = 300;
    h().touches().drag({800, y}, {200, y}, 4);
    h().advance(0.5);
    ASSERT_EQ(list->currentPage(), 1);
    engine::Node* button = h().findByTag(shell::kTagBlock);
    ASSERT_NE(button, nullptr);
    h().touches().tap(h().worldBox(button).center());
    h().step();
    EXPECT_NE(running<BKMenu>(), nullptr);
    keepShot("menu");
}

}  // namespace
}  // namespace block::screentest
