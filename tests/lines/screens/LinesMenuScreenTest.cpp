// The ball lines screens around play: the title's two modes, the difficulty screen, the pause
// and help screen with its pager, the level map on a first visit, its pager and level buttons,
// and the result overlay's buttons.

#include "tests/lines/screens/LinesScreenFixture.h"

#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/lines/VelmoHelp.h"
#include "games/lines/VelmoMenu.h"
#include "games/lines/VelmoPop.h"
#include "games/lines/VelmoScene.h"
#include "shell/MainScene.h"

namespace lines::screentest {
namespace {

// Drives the ball lines screens through the harness with taps and drags, then checks which scene
// is shown and what the shared model() holds. The model carries choices and results from one
// screen to the next, so some tests fill it in directly instead of playing a game. Buttons are
// known by the frame name of their normal picture; buttonOf returns the first match, or nullptr
// when no button shows that frame. After each tap the clock is advanced before the next scene is
// looked up, as the change of screen takes time.
engine::ImageButton* buttonOf(engine::Harness& h, const char* frame) {
    for (engine::ImageButton* button : h.findAll<engine::ImageButton>()) {
        // A button without a normal picture gets an empty name here and is passed over.
        const auto name =
            button->normalPicture() ? button->normalPicture()->shownFrameName() : std::nullopt;
        if (name && *name == frame) return button;
    }
    return nullptr;
}

TEST_F(LinesScreens, TheGameListOpensTheTitleAndClassicGoesThroughTheDifficulty) {
    h().runScreen(shell::MainScene::createScene());
    h().step();
    auto* list = shown<shell::MainScene>();
    ASSERT_NE(list, nullptr);
    // The callback is called directly with the item tagged kTagLines, so this step does not depend
    // on where the list draws it. The cast is needed because the lookup by tag does not return a
    // MenuItem.
    list->menuStartCallback(h().findByTag(shell::kTagLines)
                                ? dynamic_cast<engine::MenuItem*>(h().findByTag(shell::kTagLines))
                                : nullptr);
    h().step(2);
    ASSERT_NE(shown<VelmoMenu>(), nullptr);
    tapFrame("line_classic_n.png");
    h().advance(0.6);
    ASSERT_NE(shown<VelmoDifficulty>(), nullptr);
    EXPECT_TRUE(model().isLineClassic);
    engine::ImageButton* resume = buttonOf(h(), "line_continue_n.png");
    ASSERT_NE(resume, nullptr);
    EXPECT_FALSE(resume->isEnabled());  // nothing kept yet
    tapFrame("line_hard_n.png");
    h().advance(0.6);
    VelmoGame* game = shown<VelmoGame>();
    ASSERT_NE(game, nullptr);
    // The hard button stores difficulty 3, which gives seven colours and lines of six.
    EXPECT_EQ(model().lineGameLevel, 3);
    EXPECT_EQ(game->turn().rules(), (VelmoRules{7, 6}));
    // The game counts as one to continue from its start, before any move is made.
    EXPECT_TRUE(model().isLineClassicContinue);
    EXPECT_EQ(game->state(), VelmoGame::kFlying);  // the opening balls fly in

    // Back through the pause screen: the difficulty screen now offers to continue.
    h().advance(1.0);
    tapFrame("line_pause_n.png");
    h().advance(0.6);
    ASSERT_NE(shown<VelmoHelp>(), nullptr);
    tapFrame("line_back_n.png");
    h().advance(0.6);
    ASSERT_NE(shown<VelmoDifficulty>(), nullptr);
    EXPECT_TRUE(buttonOf(h(), "line_continue_n.png")->isEnabled());
    // A difficulty starts anew even with a kept game.
    tapFrame("line_easy_n.png");
    h().advance(0.6);
    ASSERT_NE(shown<VelmoGame>(), nullptr);
    EXPECT_EQ(shown<VelmoGame>()->turn().rules(), (VelmoRules{5, 5}));
    // Nothing of the kept hard game is carried over, and the new opening balls join the grid only
    // when they land.
    EXPECT_EQ(shown<VelmoGame>()->turn().grid().ballCount(), 0);
    EXPECT_EQ(model().returnCount, 0);
}

TEST_F(LinesScreens, TheHelpPagesTurnOnALongSwipeOnly) {
    model().isLineClassic = true;
    h().runScreen(VelmoHelp::createScene());
    h().step();
    VelmoHelp* help = shown<VelmoHelp>();
    const float w = engine::ScreenRunner::instance().visibleSize().width;
    // Drags sideways from the middle of the screen, then waits so that the page has come to rest
    // before its number and offset are read.
    const auto swipe = [&](float dx) {
        h().touches().drag({w / 2, 300}, {w / 2 + dx, 300}, 4);
        h().advance(0.3);
    };
    // Two units short of 0.15 of the width: on a width of 640 that is 94, and the page springs
    // back to offset 0. The next swipe, 0.3 of the width or 192, turns it.
    swipe(-(0.15f * w - 2));
    EXPECT_EQ(help->pager().page(), 0);
    EXPECT_EQ(help->pager().view()->contentOffset().x, 0);
    swipe(-0.3f * w);
    EXPECT_EQ(help->pager().page(), 1);
    // The offset is minus the page number times the width, so the second page rests at -w.
    EXPECT_EQ(help->pager().view()->contentOffset().x, -w);
    EXPECT_EQ(h().findByName("f_help")->shownFrameName(), "line_help2.png");
    // The dot of the current page is fully opaque and the other one is dimmed.
    EXPECT_EQ(help->pager().dots()[1]->opacity(), 255);
    EXPECT_EQ(help->pager().dots()[0]->opacity(), 150);
    swipe(0.3f * w);
    swipe(0.3f * w);  // no page before the first
    EXPECT_EQ(help->pager().page(), 0);
    h().advance(0.5);
    // One call in the whole test: the swipes and page turns do not each ask for another.
    EXPECT_EQ(h().host().count("AdManage", "showInters"), 1u);
}

TEST_F(LinesScreens, TheFirstVisitOfTheMapOpensLevelOneAndATapStartsIt) {
    h().runScreen(VelmoScene::createScene());
    h().step();
    VelmoScene* map = shown<VelmoScene>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(model().lineScene, 0);
    EXPECT_EQ(model().lineLevel[0], 0);
    for (int s = 0; s < 3; ++s) {
        for (int l = 0; l < 20; ++l) {
            VelmoLevel* button = map->page(s)->buttons[size_t(l)];
            // Only the first level of the first scene is open; the other 59 buttons are locked.
            EXPECT_EQ(button->isLocked(), s > 0 || l > 0) << s << " " << l;
        }
    }
    VelmoLevel* first = map->page(0)->buttons[0];
    // The search is limited to this button: an open level that has not been won shows the frame
    // for no stars.
    EXPECT_NE(h().findByFrameName("line_star0.png", first), nullptr);
    EXPECT_EQ(first->shownFrameName(), "line_s_level1.png");
    EXPECT_EQ(map->page(0)->buttons[1]->shownFrameName(), "line_s_level2.png");

    // A drag that starts on the button turns the page and starts nothing.
    const engine::Vec2 at = h().worldBox(first).center();
    h().touches().drag(at, {at.x - 400, at.y}, 6);
    h().advance(0.3);
    EXPECT_EQ(map->pager().page(), 1);
    // The current scene in the model follows the page. The map is still the shown scene, so the
    // button under the start of the drag did not fire.
    EXPECT_EQ(model().lineCurrScene, 1);
    ASSERT_EQ(shown<VelmoScene>(), map);
    h().touches().drag({at.x - 400, at.y}, at, 6);
    h().advance(0.3);
    EXPECT_EQ(map->pager().page(), 0);

    model().isLineLevelContinue = true;  // an unfinished level is discarded
    // The box is measured again after the two drags, as the button moved with its page.
    h().touches().tap(h().worldBox(first).center());
    h().advance(0.6);
    VelmoMode* game = shown<VelmoMode>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->scene(), 0);
    EXPECT_EQ(game->level(), 0);
    // The target is the 100 points of level index 0 and nothing is earned yet, so the level began
    // anew despite the continue flag.
    EXPECT_EQ(model().lineLevelScore, 100);
    EXPECT_EQ(model().lineLevelHadScore, 0);
}

TEST_F(LinesScreens, ResultButtonsLeadBackReplayAndOnToTheNextScene) {
    model().isLineClassic = false;
    // The overlay takes its outcome from the model, so no level has to be played: result 1 shows a
    // win and 2, further down, a failure.
    model().lineResult = 1;
    model().lineWinStar = 1;
    model().lineLevelHadScore = 60;
    model().lineCurrScene = 0;
    model().lineCurrLevel = 19;
    h().runBareScreen()->addChild(VelmoPop::createLayer(), 99);
    h().advance(1.5);
    VelmoPop* pop = h().find<VelmoPop>();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->litStars(), 1);
    EXPECT_EQ(pop->star(0)->shownFrameName(), "line_bStar1.png");
    EXPECT_EQ(pop->star(1)->shownFrameName(), "line_bStar02.png");
    // The score is shown with at least four digits, so 60 becomes 0060.
    EXPECT_NE(h().findByText("0060"), nullptr);
    tapFrame("line_next_n.png");
    h().advance(0.6);
    ASSERT_NE(shown<VelmoMode>(), nullptr);
    // Level 19 ends its scene, so next leads from scene 0 to level 0 of scene 1, in step with
    // nextLevel(0, 19).
    EXPECT_EQ(model().lineCurrScene, 1);
    EXPECT_EQ(model().lineCurrLevel, 0);
    EXPECT_EQ(plays("s_button.mp3"), 1);

    // A failed level: three unlit stars; back leads to the map.
    model().lineResult = 2;
    // A new bare screen replaces the running game, so the lookups below find only the second
    // overlay.
    h().runBareScreen()->addChild(VelmoPop::createLayer(), 99);
    h().advance(1.0);
    EXPECT_NE(h().findByFrameName("line_failed.png"), nullptr);
    EXPECT_EQ(h().find<VelmoPop>()->litStars(), 0);
    // After a failure there is no next button, so this overlay offers no way past the level.
    EXPECT_EQ(h().findByFrameName("line_next_n.png"), nullptr);
    tapFrame("line_back_n.png");
    h().advance(0.6);
    EXPECT_NE(shown<VelmoScene>(), nullptr);
}

}  // namespace
}  // namespace lines::screentest
