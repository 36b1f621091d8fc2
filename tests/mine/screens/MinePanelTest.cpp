// Around the mine sweeping board: the result overlay's buttons, the settings panel (pause,
// sound switch, restart), the difficulty page with its check marks and sliders, the
// statistics page, and the ways back to the game list.

#include <gtest/gtest.h>

#include "engine/text/TextLabel.h"
#include "engine/ui/NineSliceSprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "games/mine/MineLevel.h"
#include "games/mine/MineMore.h"
#include "games/mine/MineOver.h"
#include "games/mine/MineStats.h"
#include "games/mine/rules/MineCustom.h"
#include "shell/MainScene.h"
#include "tests/mine/screens/MineScreenFixture.h"

namespace mine::screentest {
namespace {

class MinePanels : public MineScreens {
  protected:
    MineMore* openPanel(MineGame* g) {
        tapNode(g->moreButton());
        h().advance(0.3);
        return h().find<MineMore>();
    }
    // Opens the page of the panel's upper (difficulty) or lower (statistics) row.
    void openRow(MineMore* panel, const char* text) {
        tapNode(h().findByText(text, panel));
        h().advance(0.3);
    }
    void lose(MineGame* g) {
        const auto [row, col] = cellsWhere(g, true).front();
        tapCell(g, row, col);
    }
};

TEST_F(MinePanels, TheLossOverlayRestartsWithoutAnAdAndTheBackButtonsDifferOnTheCounter) {
    MineGame* g = open(0);
    lose(g);
    model().returnCount = 4;
    h().sounds().clearCalls();
    tapNode(h().findByText("Restart", h().find<MineOver>()));
    h().step();
    MineGame* fresh = game();
    ASSERT_NE(fresh, g);
    EXPECT_EQ(played(), std::vector<std::string>{"mine_start.mp3"});
    EXPECT_EQ(interstitials(), 0u);

    // The play screen's back raises the return counter; the won overlay's back does not.
    tapNode(fresh->backButton());
    h().step();
    EXPECT_NE(dynamic_cast<shell::MainScene*>(h().runningScreen()), nullptr);
    EXPECT_EQ(model().returnCount, 5);

    g = open(0);
    for (auto [r, c] : cellsWhere(g, false))
        if (g->board().cell(r, c).selectType == kCellNormal) tapCell(g, r, c);
    for (auto [r, c] : cellsWhere(g, true)) longPress(g, r, c);
    ASSERT_EQ(g->board().gameState(), kGameWon);
    tapNode(h().findByText("Back", h().find<MineOver>()));
    h().step();
    EXPECT_NE(dynamic_cast<shell::MainScene*>(h().runningScreen()), nullptr);
    EXPECT_EQ(model().returnCount, 5);
}

TEST_F(MinePanels, TheSettingsPanelPausesTheBoardButNotTheClock) {
    MineGame* g = open(0);
    const auto [row, col] = emptyCell(g);
    tapCell(g, row, col);
    MineMore* panel = openPanel(g);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->zOrder(), MineGame::kOverlayZOrder);
    EXPECT_FLOAT_EQ(panel->position().x, 0);
    EXPECT_TRUE(g->paused());
    EXPECT_FALSE(g->barMenu()->isEnabled());
    EXPECT_FALSE(g->scroller()->isTouchEnabled());
    EXPECT_EQ(panel->levelLabel->text(), "Beginner");
    // Under the panel the board takes no taps or long presses; the clock goes on.
    const MineBoard before = g->board();
    const auto [mr, mc] = cellsWhere(g, true).front();
    const engine::Vec2 under = cellCentre(g, mr, mc);
    h().touches().down(0, under);
    h().advance(0.6);
    h().touches().up(0, under);
    h().step();
    EXPECT_EQ(g->board().cells(), before.cells());
    h().advance(2);
    EXPECT_GE(g->board().timeCount(), 2);

    // Back slides the panel out and gives the board back.
    h().sounds().clearCalls();
    tapNode(panel->backMenu->children().front());
    EXPECT_EQ(played(), std::vector<std::string>{"mine_cell.mp3"});
    h().advance(0.3);
    EXPECT_EQ(h().find<MineMore>(), nullptr);
    EXPECT_FALSE(g->paused());
    EXPECT_TRUE(g->barMenu()->isEnabled());
    EXPECT_TRUE(g->scroller()->isTouchEnabled());
}

TEST_F(MinePanels, TheSoundSwitchClicksOnlyWhenGoingOffAndRestartShowsAnAd) {
    MineGame* g = open(0);
    MineMore* panel = openPanel(g);
    engine::Node* toggle = panel->soundMenu->children().front();
    h().sounds().clearCalls();
    tapNode(toggle);
    EXPECT_FALSE(model().sound);
    EXPECT_EQ(played(), std::vector<std::string>{"mine_cell.mp3"});
    h().sounds().clearCalls();
    tapNode(toggle);
    EXPECT_TRUE(model().sound);
    EXPECT_TRUE(played().empty());

    tapNode(h().findByText("Restart", panel));
    h().step();
    EXPECT_NE(game(), g);
    EXPECT_FALSE(game()->paused());
    EXPECT_EQ(interstitials(), 1u);
}

TEST_F(MinePanels, TheDifficultyPageChoosesTheNextBoardAndKeepsTheCustomMinesInRange) {
    MineGame* g = open(0);
    MineMore* panel = openPanel(g);
    openRow(panel, "Difficulty");
    MineLevel* page = h().find<MineLevel>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(h().isShown(panel->backMenu));
    EXPECT_FALSE(panel->listMenu->isEnabled());
    EXPECT_TRUE(h().isShown(page->checkSprites[0]));
    EXPECT_FALSE(h().isShown(page->customCase));
    EXPECT_EQ(page->sizeLabels[2]->text(), "30 x 16, 99 mines");
    EXPECT_EQ(page->sizeLabels[3]->text(), "12 x 12, 20 mines");
    const float beginnerX = page->sizeLabels[0]->position().x;
    const float customX = page->sizeLabels[3]->position().x;

    // The stored difficulty again: only the click.
    h().sounds().clearCalls();
    tapNode(page->levelItems[0]);
    EXPECT_EQ(played(), std::vector<std::string>{"mine_cell.mp3"});
    EXPECT_FLOAT_EQ(page->sizeLabels[0]->position().x, beginnerX);

    // The custom row: its check, its size text 80 to the left, the sliders; the panel's name.
    tapNode(page->levelItems[3]);
    EXPECT_EQ(model().mineLevel, kCustomLevel);
    EXPECT_TRUE(h().isShown(page->customCase));
    EXPECT_TRUE(h().isShown(page->checkSprites[3]));
    EXPECT_FALSE(h().isShown(page->checkSprites[0]));
    EXPECT_FLOAT_EQ(page->sizeLabels[0]->position().x, beginnerX + MineLevel::kCheckShift);
    EXPECT_FLOAT_EQ(page->sizeLabels[3]->position().x, customX - MineLevel::kCheckShift);
    EXPECT_EQ(panel->levelLabel->text(), "Custom");

    // Sliders: whole values, the lower one kept; a smaller board lowers the mines, a larger
    // one does not raise them again.
    page->mineSlider->setValue(40.7f);
    EXPECT_EQ(model().customMines, 40);
    page->widthSlider->setValue(9.9f);
    EXPECT_EQ(model().customWidth, 9);
    EXPECT_EQ(model().customMines, MineCustom::maxMines(9, 12));
    EXPECT_FLOAT_EQ(page->mineSlider->maximum(), float(MineCustom::maxMines(9, 12)));
    page->heightSlider->setValue(24);
    EXPECT_EQ(model().customMines, MineCustom::maxMines(9, 12));
    EXPECT_EQ(page->sizeLabels[3]->text(), "9 x 24, 28 mines");
    page->widthSlider->setValue(30);
    page->mineSlider->setValue(1000);
    EXPECT_EQ(model().customMines, 475);

    // The running board keeps its size; a preset hides the sliders again.
    EXPECT_EQ(g->board().cols(), 9);
    tapNode(page->levelItems[1]);
    EXPECT_FALSE(h().isShown(page->customCase));
    EXPECT_EQ(model().mineLevel, 1);

    // Back gives the panel its buttons; the panel's restart starts the chosen board.
    tapNode(page->backMenu->children().front());
    h().advance(0.3);
    EXPECT_EQ(h().find<MineLevel>(), nullptr);
    EXPECT_TRUE(h().isShown(panel->backMenu));
    EXPECT_TRUE(panel->listMenu->isEnabled());
    tapNode(h().findByText("Restart", panel));
    h().step();
    EXPECT_EQ(game()->board().rows(), 16);
    EXPECT_EQ(game()->board().cols(), 16);
}

TEST_F(MinePanels, TheStatisticsShowBestTimesAndCustomWinsOrDashes) {
    model().mineBest[0] = 37;
    model().mineBest[1] = 0;
    model().mineBest[2] = 1234;
    model().mineBest[3] = 0;
    MineMore* panel = openPanel(open(0));
    openRow(panel, "Statistics");
    MineStats* page = h().find<MineStats>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->valueLabels[0]->text(), "Best: 37 s");
    EXPECT_EQ(page->valueLabels[1]->text(), "--");
    EXPECT_EQ(page->valueLabels[2]->text(), "Best: 1234 s");
    EXPECT_EQ(page->valueLabels[3]->text(), "--");
    EXPECT_EQ(MineStats::valueText(kCustomLevel, 3), "Wins: 3");
    EXPECT_EQ(page->levelLabels[3]->text(), "Custom");
}

}  // namespace
}  // namespace mine::screentest
