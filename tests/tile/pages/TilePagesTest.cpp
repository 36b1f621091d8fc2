// The tile game's level pages and overlays, headless: built on the generated resources and
// the 300 maps, driven by injected touches and 1/60-s frames, read back from the node tree,
// the model, the settings store, the sounds and the host.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/host/RecordingHost.h"
#include "engine/input/Clipping.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/NineSliceSprite.h"
#include "engine/ui/ScrollView.h"
#include "games/tile/TileGame.h"
#include "games/tile/TileLayer.h"
#include "games/tile/TileLevelSprite.h"
#include "games/tile/TileLevelView.h"
#include "games/tile/TileMain.h"
#include "games/tile/TileSprite.h"
#include "shell/AppLauncher.h"
#include "shell/Language.h"
#include "shell/MainScene.h"
#include "tests/shell/ScreenFixture.h"
#include "tests/shell/ShellRun.h"
#include "tests/support/ProgramRun.h"

namespace tile {
namespace {

namespace fs = std::filesystem;

class TilePages : public shelltest::ScreenFixture {
  protected:
    explicit TilePages(const std::string& root = testsupport::builtResources())
        : ScreenFixture(engine::Size{1080, 2340}, root) {
        // Every stored field at its default: no scene visited yet.
        model().loadStoredValues();
        model().sound = true;
    }

    TileMain* openPages() {
        h().runScreen(TileMain::createScene());
        h().step();
        return dynamic_cast<TileMain*>(h().runningScreen());
    }

    static engine::Vec2 centre(const engine::Node* node) {
        return engine::Harness::worldBox(node).center();
    }
    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        h().touches().tap(centre(node));
    }
    // A sideways swipe over the middle of the screen, in three moves.
    void swipe(float dx) {
        const engine::Vec2 from{visible().width / 2, visible().height / 2};
        h().touches().drag(from, {from.x + dx, from.y}, 3);
    }
    void drag(engine::Vec2 from, engine::Vec2 by) { h().touches().drag(from, from + by, 3); }

    size_t hostCalls(const char* method) { return h().host().count("AdManage", method); }

    TileGame* runningGame() { return dynamic_cast<TileGame*>(h().runningScreen()); }
    TileMain* runningPages() { return dynamic_cast<TileMain*>(h().runningScreen()); }

    static std::string frameOf(const engine::Node* node) {
        auto name = node ? node->shownFrameName() : std::nullopt;
        return name ? std::string(*name) : "";
    }
    static bool isEnabledMenu(engine::Node* screen, int tag) {
        auto* menu = dynamic_cast<engine::ButtonMenu*>(screen->childByTag(tag));
        return menu && menu->isEnabled();
    }
};

// --- Set-up ---------------------------------------------------------------------------------

// The first visit opens scene 0 (the field only; its first level written through), shows its
// page with the first dot black, and records the tile game as the rewarded-ad requester.
TEST_F(TilePages, TheFirstVisitOpensSceneZeroAndShowsItsPage) {
    model().isTileOptionsOpen = true;
    model().rewardedRequester = shell::kRequesterSudoku;
    TileMain* pages = openPages();
    ASSERT_NE(pages, nullptr);

    EXPECT_EQ(model().tileScene, 0);
    EXPECT_EQ(model().getTileLevelByScene(0), 0);
    EXPECT_EQ(run_.store().getInt("tileLevelKey0", -7), 0);
    EXPECT_EQ(run_.store().getInt("tileScene", -7), -7) << "stored only when the app leaves";
    EXPECT_EQ(model().rewardedRequester, shell::kRequesterTile);
    EXPECT_FALSE(model().isTileOptionsOpen);

    EXPECT_EQ(pages->shownPage(), 0);
    EXPECT_EQ(pages->pagerView()->contentOffset(), engine::Vec2(0, 0));
    for (int i = 0; i < TileMain::kPageCount; ++i) {
        ASSERT_NE(pages->page(i), nullptr);
        EXPECT_EQ(pages->page(i)->sceneIndex(), i);
        EXPECT_EQ(pages->pageDot(i)->color(), i == 0 ? TileMain::kDotBlack : TileMain::kDotGrey);
    }
    EXPECT_EQ(frameOf(pages->page(0)->button(0)), "tile_level1.png");
    EXPECT_EQ(frameOf(pages->page(0)->button(1)), "tile_level2.png");
    EXPECT_EQ(pages->page(0)->button(0)->childByTag(TileLevelSprite::kLockTag), nullptr);
    EXPECT_EQ(frameOf(pages->page(1)->button(0)), "tile_level2.png");
    // The corner pictures show the scene in play.
    EXPECT_EQ(frameOf(pages->childByName("right")), "tile_right1.png");
    EXPECT_EQ(frameOf(pages->childByName("left")), "tile_left1.png");
}

// A later visit shows the highest open scene and scrolls its list to the row of its highest
// open level: one step of 218 for every row of four beyond the sixth.
TEST_F(TilePages, ALaterVisitShowsTheHighestSceneWithTheRowOfItsHighestLevel) {
    struct Case {
        int highest;
        int steps;
    };
    for (Case c : {Case{0, 0}, Case{23, 0}, Case{24, 1}, Case{27, 1}, Case{28, 2}, Case{59, 9}}) {
        SCOPED_TRACE(c.highest);
        model().tileScene = 2;
        model().tileLevel[0] = model().tileLevel[1] = 59;
        model().tileLevel[2] = c.highest;
        model().tileCurrScene = 4;
        TileMain* pages = openPages();
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->shownPage(), 2);
        EXPECT_FLOAT_EQ(pages->pagerView()->contentOffset().x, -2 * visible().width);
        EXPECT_EQ(pages->pageDot(2)->color(), TileMain::kDotBlack);
        const TileLevelView* shown = pages->page(2);
        EXPECT_FLOAT_EQ(shown->list()->contentOffset().y, shown->listTop() + 218.0f * c.steps);
        EXPECT_EQ(model().tileListTop, int(shown->listTop()));
        EXPECT_EQ(frameOf(pages->childByName("right")), "tile_right5.png");
    }
}

// The list: fifteen rows of four, row 0 at the top of the view at the top offset, the last
// row inside the view at the bottom limit; every button inside the screen's width.
TEST_F(TilePages, TheListShowsItsFirstRowAtTheTopAndItsLastAtTheBottomLimit) {
    TileMain* pages = openPages();
    TileLevelView* page = pages->page(0);
    const engine::Rect view = page->list()->worldClipRect();
    EXPECT_FLOAT_EQ(view.size.height, visible().height - TileLevelView::kTitleSpace);

    const float top = page->listTop();
    for (int level : {0, 3}) {
        const engine::Rect box = engine::Harness::worldBox(page->button(level));
        EXPECT_LE(box.maxY(), view.maxY()) << level;
        EXPECT_GT(box.maxY(), view.maxY() - 218) << level;
    }
    for (int level = 0; level < TileLevelView::kLevels; ++level) {
        const engine::Rect box = engine::Harness::worldBox(page->button(level));
        EXPECT_GE(box.minX(), 0);
        EXPECT_LE(box.maxX(), visible().width);
        if (level % 4 != 0) {
            const engine::Rect left = engine::Harness::worldBox(page->button(level - 1));
            EXPECT_LT(left.maxX(), box.minX());
            EXPECT_FLOAT_EQ(left.midY(), box.midY());
        } else if (level > 0) {
            const engine::Rect above = engine::Harness::worldBox(page->button(level - 4));
            EXPECT_NEAR(above.midY() - box.midY(), 218, 0.5);
        }
    }
    page->list()->setContentOffset({0, TileLevelView::kBottomLimit});
    for (int level = 56; level < 60; ++level) {
        EXPECT_TRUE(view.contains(centre(page->button(level)))) << level;
        EXPECT_GT(engine::Harness::worldBox(page->button(level)).minY(), 0) << level;
    }
    EXPECT_LT(top, TileLevelView::kBottomLimit);
}

// --- Level buttons --------------------------------------------------------------------------

// A scene whose highest open level is 5: levels 0 to 5 open with black numbers, the rest
// locked, grey, with the lock mark; the done mark only where a best score exists.
TEST_F(TilePages, ButtonsShowOpenLockedAndDoneByTheModel) {
    model().tileScene = 2;
    model().tileLevel[0] = model().tileLevel[1] = 59;
    model().tileLevel[2] = 5;
    model().tileBest[2 * 60 + 2] = 40;
    model().tileBest[2 * 60 + 5] = 1;
    TileMain* pages = openPages();
    TileLevelView* page = pages->page(2);
    for (int level = 0; level < 60; ++level) {
        SCOPED_TRACE(level);
        TileLevelSprite* b = page->button(level);
        ASSERT_NE(b, nullptr);
        const bool open = level <= 5;
        EXPECT_EQ(frameOf(b), open ? "tile_level1.png" : "tile_level2.png");
        EXPECT_EQ(b->label()->text(), std::to_string(120 + level + 1));
        EXPECT_EQ(b->label()->color(),
                  open ? TileLevelSprite::kOpenColor : TileLevelSprite::kLockedColor);
        EXPECT_EQ(b->childByTag(TileLevelSprite::kLockTag) != nullptr, !open);
        const bool done = level == 2 || level == 5;
        EXPECT_EQ(h().findByFrameName("tile_done.png", b) != nullptr, done);
        EXPECT_FLOAT_EQ(b->scale(), 0.75f);
    }
    EXPECT_EQ(pages->page(4)->button(59)->label()->text(), "300");
    EXPECT_EQ(pages->page(0)->button(0)->label()->text(), "1");

    // Opening a scene that has an open level changes nothing; a wholly locked one opens its
    // first level, without a done mark.
    page->unLockScene();
    EXPECT_EQ(model().getTileLevelByScene(2), 5);
    pages->page(3)->unLockScene();
    EXPECT_EQ(model().getTileLevelByScene(3), 0);
    EXPECT_EQ(run_.store().getInt("tileLevelKey3", -7), 0);
    EXPECT_EQ(frameOf(pages->page(3)->button(0)), "tile_level1.png");
    EXPECT_EQ(pages->page(3)->button(0)->childByTag(TileLevelSprite::kLockTag), nullptr);
    EXPECT_EQ(pages->page(3)->button(0)->label()->color(), TileLevelSprite::kOpenColor);
}

// A tap on an open button starts its level: the scene and level written, the button sound
// twice (the button's and the start's), the play screen at once.
TEST_F(TilePages, ATapOnAnOpenButtonStartsItsLevel) {
    model().tileScene = 1;
    model().tileLevel[0] = 59;
    model().tileLevel[1] = 3;
    TileMain* pages = openPages();
    h().sounds().clearCalls();
    tapNode(pages->page(1)->button(2));
    h().step();
    ASSERT_NE(runningGame(), nullptr);
    EXPECT_EQ(model().tileCurrScene, 1);
    EXPECT_EQ(model().tileCurrLevel, 2);
    const auto files = played();
    EXPECT_EQ(std::count(files.begin(), files.end(), "item2.mp3"), 2);
}

// Which touches on a button start its level: a drag of up to 5 units does, more does not even
// when the finger comes back; a touch that begins just beside the button and ends on it does;
// a locked button takes nothing and plays nothing.
TEST_F(TilePages, OnlyATapThatStaysWithinFiveUnitsStartsALevel) {
    struct Case {
        const char* what;
        int level;
        engine::Vec2 start;  // from the button's centre
        engine::Vec2 farthest;
        bool starts;
    };
    const float halfWidth = 0.75f * 240 / 2;
    const Case cases[] = {
        {"still", 0, {0, 0}, {0, 0}, true},
        {"five across", 0, {0, 0}, {5, 0}, true},
        {"five up", 0, {0, 0}, {0, -5}, true},
        {"a little more, back again", 0, {0, 0}, {5.5f, 0}, false},
        {"begins beside the button", 0, {-halfWidth - 4, 0}, {-halfWidth + 1, 0}, true},
        {"locked", 1, {0, 0}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model().tileScene = -1;
        model().tileLevel[0] = -1;
        TileMain* pages = openPages();
        ASSERT_NE(pages, nullptr);
        const engine::Vec2 at = centre(pages->page(0)->button(c.level));
        h().sounds().clearCalls();
        h().touches().down(0, at + c.start);
        h().step();
        h().touches().move(0, at + c.farthest);
        h().step();
        const engine::Vec2 end = c.starts ? at + c.farthest : at;
        h().touches().up(0, end);
        h().step(2);
        EXPECT_EQ(runningGame() != nullptr, c.starts);
        if (!c.starts) {
            EXPECT_EQ(runningPages(), pages);
            EXPECT_TRUE(played().empty());
        }
    }
}

// An open button scrolled out of its list's view cannot be seen, so it takes no tap, though
// the point lies on its box and on the screen.
TEST_F(TilePages, AButtonHiddenAboveTheListTakesNoTap) {
    TileMain* pages = openPages();
    TileLevelView* page = pages->page(0);
    page->list()->setContentOffset({0, page->listTop() + 2 * 218});
    TileLevelSprite* first = page->button(0);
    const engine::Vec2 at = centre(first);
    ASSERT_LT(at.y, visible().height);
    ASSERT_GT(at.y, page->list()->worldClipRect().maxY());
    ASSERT_FALSE(engine::isPointShown(first, at));

    h().sounds().clearCalls();
    h().touches().tap(at);
    h().step();
    EXPECT_EQ(runningPages(), pages);
    EXPECT_TRUE(played().empty());

    // Scrolled back, the same button starts its level.
    page->list()->setContentOffset({0, page->listTop()});
    tapNode(first);
    h().step();
    EXPECT_NE(runningGame(), nullptr);
}

// --- The pager ------------------------------------------------------------------------------

// A swipe of exactly 0.15 of the width turns the page, a little less slides back; the dots,
// the page's list (back at its top) and the corner pictures follow the page.
TEST_F(TilePages, ASwipeOfFifteenPercentTurnsThePageAndSwapsTheCornerPictures) {
    for (int s = 0; s < 5; ++s) model().tileLevel[s] = 59;
    model().tileScene = 0;
    TileMain* pages = openPages();
    const float W = visible().width;

    swipe(-0.15f * W + 1);
    h().advance(0.3);
    EXPECT_EQ(pages->shownPage(), 0);
    EXPECT_FLOAT_EQ(pages->pagerView()->contentOffset().x, 0);

    TileLevelView* next = pages->page(1);
    next->list()->setContentOffset({0, next->listTop() + 500});
    swipe(-0.15f * W);
    EXPECT_EQ(pages->shownPage(), 1);
    EXPECT_TRUE(pages->pageChanged());
    EXPECT_EQ(pages->pageDot(0)->color(), TileMain::kDotGrey);
    EXPECT_EQ(pages->pageDot(1)->color(), TileMain::kDotBlack);
    EXPECT_FLOAT_EQ(next->list()->contentOffset().y, float(model().tileListTop));
    h().advance(0.25);
    EXPECT_FLOAT_EQ(pages->pagerView()->contentOffset().x, -W);
    h().advance(0.2);
    EXPECT_EQ(frameOf(pages->childByName("right")), "tile_right2.png");
    EXPECT_EQ(frameOf(pages->childByName("left")), "tile_left2.png");
    const engine::Node* right = pages->childByName("right");
    EXPECT_EQ(right->position(), TileMain::rightCornerHome(visible(), right->contentSize()));

    swipe(0.5f * W);
    h().advance(0.5);
    EXPECT_EQ(pages->shownPage(), 0);
    EXPECT_EQ(frameOf(pages->childByName("left")), "tile_left1.png");
}

// At either end a swipe outwards keeps the page and swaps no picture, but still brings that
// page's list back to its top.
TEST_F(TilePages, ASwipeOutwardsAtAnEndKeepsThePage) {
    for (int s = 0; s < 5; ++s) model().tileLevel[s] = 59;
    for (int end : {0, 4}) {
        SCOPED_TRACE(end);
        model().tileScene = end;
        model().tileCurrScene = 2;
        TileMain* pages = openPages();
        TileLevelView* page = pages->page(end);
        page->list()->setContentOffset({0, page->listTop() + 300});
        swipe(end == 0 ? 400 : -400);
        h().advance(0.5);
        EXPECT_EQ(pages->shownPage(), end);
        EXPECT_FALSE(pages->pageChanged());
        EXPECT_EQ(pages->pageDot(end)->color(), TileMain::kDotBlack);
        EXPECT_FLOAT_EQ(page->list()->contentOffset().y, float(model().tileListTop));
        EXPECT_FLOAT_EQ(pages->pagerView()->contentOffset().x, -visible().width * end);
        // Still the scene in play's pictures: no swap ran.
        EXPECT_EQ(frameOf(pages->childByName("right")), "tile_right3.png");
    }
}

// A swipe that begins while the pager still slides is refused, so its end turns nothing.
TEST_F(TilePages, ASwipeDuringTheSlideIsRefused) {
    for (int s = 0; s < 5; ++s) model().tileLevel[s] = 59;
    model().tileScene = 0;
    TileMain* pages = openPages();
    swipe(-300);
    ASSERT_EQ(pages->shownPage(), 1);
    h().step(3);
    swipe(-300);  // begins while the 0.25-s slide runs
    h().advance(0.5);
    EXPECT_EQ(pages->shownPage(), 1);
    swipe(-300);
    h().advance(0.5);
    EXPECT_EQ(pages->shownPage(), 2);
}

// --- A page's list --------------------------------------------------------------------------

// The list follows a drag only beyond 32 units, then by the whole distance at once; released
// past its top it glides back to the top, past its bottom limit to that limit, in 0.25 s.
TEST_F(TilePages, TheListFollowsDragsBeyondThirtyTwoUnitsAndGlidesBackIntoItsLimits) {
    TileMain* pages = openPages();
    TileLevelView* page = pages->page(0);
    engine::ScrollView* list = page->list();
    const float top = page->listTop();
    // Between the rows, where no tap can start a level.
    const engine::Vec2 from{visible().width / 2, 1000};

    h().touches().down(0, from);
    h().step();
    h().touches().move(0, from + engine::Vec2{0, 32});
    h().step();
    EXPECT_FLOAT_EQ(list->contentOffset().y, top);
    h().touches().move(0, from + engine::Vec2{0, 33});
    h().step();
    EXPECT_FLOAT_EQ(list->contentOffset().y, top + 33);
    h().touches().up(0, from + engine::Vec2{0, 33});
    h().advance(0.5);
    EXPECT_FLOAT_EQ(list->contentOffset().y, top + 33) << "inside its limits it stays";

    drag(from, {0, -200});
    EXPECT_LT(list->contentOffset().y, top);
    h().advance(0.25);
    EXPECT_FLOAT_EQ(list->contentOffset().y, top);

    list->setContentOffset({0, -200});
    drag(from, {0, 400});
    EXPECT_FLOAT_EQ(list->contentOffset().y, 200);
    h().advance(0.25);
    EXPECT_FLOAT_EQ(list->contentOffset().y, TileLevelView::kBottomLimit);
    EXPECT_EQ(runningPages(), pages);
}

// --- The settings overlay over the level pages ----------------------------------------------

class TileOptions : public TilePages {
  protected:
    TileLayer* openOptions(TileMain* pages) {
        h().sounds().clearCalls();
        tapNode(h().findByFrameName("tile_setItem_n.png"));
        h().advance(0.25);
        return h().find<TileLayer>(pages);
    }
    void tapFrame(const char* frame) {
        engine::Node* node = h().findByFrameName(frame);
        ASSERT_NE(node, nullptr) << frame;
        tapNode(node);
    }
};

// The options button opens the settings overlay at z-order 999 with the pager, the lists and
// the options button off; the window pops to 80 %. Closing gives all of it back.
TEST_F(TileOptions, TheSettingsOverlayStopsThePagesUntilItCloses) {
    for (int s = 0; s < 5; ++s) model().tileLevel[s] = 59;
    model().tileScene = 0;
    TileMain* pages = openPages();
    TileLayer* overlay = openOptions(pages);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->zOrder(), TileLayer::kZOrder);
    EXPECT_EQ(overlay->overlayMode(), TileLayer::kModeSettings);
    EXPECT_FLOAT_EQ(overlay->windowSprite()->scale(), 0.8f);
    EXPECT_TRUE(model().isTileOptionsOpen);
    EXPECT_FALSE(isEnabledMenu(pages, TileMain::kOptionsMenuTag));
    EXPECT_EQ(played(), std::vector<std::string>{"item2.mp3"});
    EXPECT_EQ(h().findByText("Options", overlay) != nullptr, true);

    // Neither the pager nor a list moves under it.
    TileLevelView* page = pages->page(0);
    const float top = page->list()->contentOffset().y;
    swipe(-400);
    drag({100, 300}, {0, 300});
    h().advance(0.5);
    EXPECT_EQ(pages->shownPage(), 0);
    EXPECT_FLOAT_EQ(page->list()->contentOffset().y, top);

    h().sounds().clearCalls();
    tapFrame("tile_closeItem.png");
    h().step();
    EXPECT_EQ(h().find<TileLayer>(), nullptr);
    EXPECT_FALSE(model().isTileOptionsOpen);
    EXPECT_TRUE(isEnabledMenu(pages, TileMain::kOptionsMenuTag));
    EXPECT_EQ(played(), std::vector<std::string>{"item2.mp3"});
    swipe(-400);
    h().advance(0.5);
    EXPECT_EQ(pages->shownPage(), 1);
}

// An open level button lying under the overlay still starts its level: buttons do not look
// at the overlay.
TEST_F(TileOptions, AButtonUnderTheSettingsOverlayStillStartsItsLevel) {
    model().tileScene = 0;
    model().tileLevel[0] = 59;
    TileMain* pages = openPages();
    openOptions(pages);
    // Level 41 (row 10) brought under the window's lower half, clear of its buttons.
    TileLevelView* page = pages->page(0);
    page->list()->setContentOffset({0, page->listTop() + 6 * 218});
    TileLevelSprite* under = page->button(41);
    const engine::Vec2 at = centre(under);
    ASSERT_TRUE(engine::isPointShown(under, at));
    ASSERT_TRUE(engine::Harness::worldBox(h().find<TileLayer>()->windowSprite()).contains(at));
    h().touches().tap(at);
    h().step();
    ASSERT_NE(runningGame(), nullptr);
    EXPECT_EQ(model().tileCurrLevel, 41);
}

// Each switch shows the state it has just set; the click plays before the switch flips, so
// turning the sound on is silent.
TEST_F(TileOptions, TheSwitchesFlipSoundAndVibration) {
    model().vibrate = false;
    TileMain* pages = openPages();
    TileLayer* overlay = openOptions(pages);
    std::vector<engine::ToggleButton*> switches = h().findAll<engine::ToggleButton>(overlay);
    ASSERT_EQ(switches.size(), 2u);
    engine::ToggleButton* sound = switches[0];
    engine::ToggleButton* vibrate = switches[1];
    ASSERT_GT(centre(sound).y, centre(vibrate).y);
    EXPECT_EQ(sound->selectedIndex(), 0);
    EXPECT_EQ(vibrate->selectedIndex(), 1);

    h().sounds().clearCalls();
    tapNode(sound);
    EXPECT_FALSE(model().sound);
    EXPECT_EQ(sound->selectedIndex(), 1);
    EXPECT_EQ(played(), std::vector<std::string>{"item2.mp3"});
    h().sounds().clearCalls();
    tapNode(sound);
    EXPECT_TRUE(model().sound);
    EXPECT_EQ(sound->selectedIndex(), 0);
    EXPECT_TRUE(played().empty());

    tapNode(vibrate);
    EXPECT_TRUE(model().vibrate);
    EXPECT_EQ(vibrate->selectedIndex(), 0);
    tapNode(vibrate);
    EXPECT_FALSE(model().vibrate);
    EXPECT_EQ(vibrate->selectedIndex(), 1);
    EXPECT_EQ(model().returnCount, 0);
}

// Home goes to the game list and counts a return.
TEST_F(TileOptions, HomeGoesToTheGameListAndCountsAReturn) {
    model().returnCount = 4;
    TileMain* pages = openPages();
    openOptions(pages);
    tapFrame("tile_goItem.png");
    h().step();
    EXPECT_NE(dynamic_cast<shell::MainScene*>(h().runningScreen()), nullptr);
    EXPECT_EQ(model().returnCount, 5);
}

// --- The overlays over a play screen --------------------------------------------------------

// A stand-in for the play screen that opened the overlay: its two menus disabled and the
// model's flag set, as the opener leaves them.
class TilePlayOverlays : public TileOptions {
  protected:
    engine::Screen* opener = nullptr;

    TileLayer* openOver(void (TileLayer::*filling)(), bool flag = true) {
        opener = h().runBareScreen();
        for (int tag : {TileLayer::kMainMenuTag, TileLayer::kVideoMenuTag}) {
            engine::ButtonMenu* menu = engine::ButtonMenu::create();
            menu->setEnabled(false);
            opener->addChild(menu, 1, tag);
        }
        model().isTileOverlayOpen = flag;
        TileLayer* overlay = TileLayer::createLayer();
        (overlay->*filling)();
        opener->addChild(overlay, TileLayer::kZOrder);
        h().advance(0.3);
        return overlay;
    }
    bool menusGivenBack() {
        return isEnabledMenu(opener, TileLayer::kMainMenuTag) &&
               isEnabledMenu(opener, TileLayer::kVideoMenuTag);
    }
};

// Close, get and continue give the play screen its menus back and leave; only get asks for a
// rewarded ad; none counts a return.
TEST_F(TilePlayOverlays, CloseGetAndContinueGiveThePlayScreenBack) {
    struct Case {
        void (TileLayer::*filling)();
        const char* frame;
        size_t rewarded;
    };
    for (Case c : {Case{&TileLayer::tileReward, "tile_closeItem.png", 0},
                   Case{&TileLayer::tileReward, "tile_bigItem1_n.png", 1},
                   Case{&TileLayer::tilePause, "tile_bigItem1_n.png", 0}}) {
        SCOPED_TRACE(c.frame);
        model().tileRewardItem = 2;
        openOver(c.filling);
        h().host().clearCalls();
        h().sounds().clearCalls();
        tapFrame(c.frame);
        h().step();
        EXPECT_EQ(h().find<TileLayer>(), nullptr);
        EXPECT_FALSE(model().isTileOverlayOpen);
        EXPECT_TRUE(menusGivenBack());
        EXPECT_EQ(hostCalls("showRewarded"), c.rewarded);
        EXPECT_EQ(hostCalls("showInters"), 0u);
        EXPECT_EQ(played(), std::vector<std::string>{"item2.mp3"});
        EXPECT_EQ(model().returnCount, 0);
    }
}

// The reward offer shows the item it is for: picture and title formed with the same number.
TEST_F(TilePlayOverlays, TheRewardOfferShowsItsItem) {
    for (int item = 1; item <= 3; ++item) {
        SCOPED_TRACE(item);
        model().tileRewardItem = item;
        TileLayer* overlay = openOver(&TileLayer::tileReward);
        EXPECT_EQ(overlay->overlayMode(), TileLayer::kModeReward);
        const std::string frame = "tile_rewarded" + std::to_string(item) + ".png";
        EXPECT_NE(h().findByFrameName(frame, overlay), nullptr);
        const std::string title =
            shell::Language::getStringByKey("tile_rewarded" + std::to_string(item));
        ASSERT_FALSE(title.empty());
        EXPECT_NE(h().findByText(title, overlay), nullptr);
        EXPECT_NE(h().findByText("AD", overlay), nullptr);
    }
}

// In both languages, the texts of every overlay stand clear of its buttons, and the window
// with its buttons fits the screen's width.
TEST_F(TilePlayOverlays, EveryOverlayKeepsItsTextsClearOfItsButtons) {
    struct Case {
        const char* what;
        void (TileLayer::*filling)();
        int item;
    };
    const Case cases[] = {{"settings", &TileLayer::tileSet, 0},
                          {"undo offer", &TileLayer::tileReward, 1},
                          {"hint offer", &TileLayer::tileReward, 2},
                          {"shuffle offer", &TileLayer::tileReward, 3},
                          {"pause", &TileLayer::tilePause, 0},
                          {"lost", &TileLayer::tileOver, 0},
                          {"won", &TileLayer::tileWon, 0}};
    model().tileElapsed = 3599;
    model().tileScore = 123456;
    model().tileCurrScene = 4;
    model().tileCurrLevel = 59;
    for (const char* language : {"en.lproj", "zh-Hans.lproj"}) {
        run_.files().setSearchFolders(shell::resourceFolders(language));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + " " + c.what);
            model().tileRewardItem = c.item;
            TileLayer* overlay = openOver(c.filling);
            std::vector<engine::Rect> buttons;
            for (engine::MenuItem* item : h().findAll<engine::MenuItem>(overlay)) {
                const engine::Rect box = engine::Harness::worldBox(item);
                EXPECT_GE(box.minX(), 0);
                EXPECT_LE(box.maxX(), visible().width);
                buttons.push_back(box);
            }
            ASSERT_GE(buttons.size(), 2u);
            size_t texts = 0;
            for (engine::Node* child : overlay->windowSprite()->children()) {
                auto* text = dynamic_cast<engine::TextLabel*>(child);
                if (!text) continue;
                ++texts;
                EXPECT_FALSE(text->text().empty());
                const engine::Rect box = engine::Harness::worldBox(text);
                for (const engine::Rect& button : buttons)
                    EXPECT_FALSE(box.intersects(button)) << text->text();
            }
            EXPECT_GE(texts, 2u);
            const engine::Rect window = engine::Harness::worldBox(overlay->windowSprite());
            EXPECT_GE(window.minX(), 0);
            EXPECT_LE(window.maxX(), visible().width);
        }
    }
}

// The won overlay: the overall level, the time and the score on two lines, the win sound, and
// one interstitial a quarter of a second after it comes up.
TEST_F(TilePlayOverlays, TheWonOverlayShowsLevelTimeAndScoreAndAsksForOneInterstitial) {
    model().tileCurrScene = 1;
    model().tileCurrLevel = 1;
    model().tileElapsed = 65;
    model().tileScore = 120;
    opener = h().runBareScreen();
    h().host().clearCalls();
    h().sounds().clearCalls();
    TileLayer* overlay = TileLayer::createLayer();
    overlay->tileWon();
    opener->addChild(overlay, TileLayer::kZOrder);
    EXPECT_EQ(played(), std::vector<std::string>{"tile_win.mp3"});
    EXPECT_NE(h().findByText("Level 62", overlay), nullptr);
    EXPECT_NE(h().findByText("01:05\n120", overlay), nullptr);
    EXPECT_EQ(overlay->windowSprite()->contentSize(), engine::Size(1040, 1172));
    h().step(14);
    EXPECT_EQ(hostCalls("showInters"), 0u);
    h().step(2);
    EXPECT_EQ(hostCalls("showInters"), 1u);
    h().advance(3);
    EXPECT_EQ(hostCalls("showInters"), 1u);
}

// The lost overlay plays its sound; the pause overlay none.
TEST_F(TilePlayOverlays, TheLostOverlayPlaysItsSoundAndThePauseNone) {
    h().runBareScreen();
    h().sounds().clearCalls();
    TileLayer::createLayer()->tileOver();
    EXPECT_EQ(played(), std::vector<std::string>{"tile_lost.mp3"});
    h().sounds().clearCalls();
    TileLayer::createLayer()->tilePause();
    EXPECT_TRUE(played().empty());
}

// The ways out: restart opens the same level anew and asks for an interstitial; back opens
// the level pages, home the game list, each counting a return; next opens the following level
// (after level 59 the next scene's first, after the last level the very first).
TEST_F(TilePlayOverlays, TheWaysOutOfThePauseLostAndWonOverlays) {
    for (int s = 0; s < 5; ++s) model().tileLevel[s] = 59;
    model().tileScene = 4;
    struct Case {
        const char* what;
        void (TileLayer::*filling)();
        const char* frame;
        int scene, level;          // in play
        int nextScene, nextLevel;  // in play afterwards
        const char* screen;        // "game", "pages" or "list"
        int returns;
        size_t interstitials;  // counted after the overlay's own
    };
    const Case cases[] = {
        {"pause restart", &TileLayer::tilePause, "tile_restartItem_n.png", 1, 7, 1, 7, "game", 0,
         1},
        {"pause back", &TileLayer::tilePause, "tile_backItem_n.png", 1, 7, 1, 7, "pages", 1, 0},
        {"lost restart", &TileLayer::tileOver, "tile_bigItem2_n.png", 0, 0, 0, 0, "game", 0, 1},
        {"lost back", &TileLayer::tileOver, "tile_backItem_n.png", 0, 0, 0, 0, "pages", 1, 0},
        {"lost home", &TileLayer::tileOver, "tile_homeItem_n.png", 0, 0, 0, 0, "list", 1, 0},
        {"won next", &TileLayer::tileWon, "tile_bigItem1_n.png", 0, 5, 0, 6, "game", 0, 0},
        {"won next scene", &TileLayer::tileWon, "tile_bigItem1_n.png", 2, 59, 3, 0, "game", 0, 0},
        {"won next first", &TileLayer::tileWon, "tile_bigItem1_n.png", 4, 59, 0, 0, "game", 0, 0},
        {"won back", &TileLayer::tileWon, "tile_backItem_n.png", 3, 9, 3, 9, "pages", 1, 0},
        {"won home", &TileLayer::tileWon, "tile_homeItem_n.png", 3, 9, 3, 9, "list", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model().tileCurrScene = c.scene;
        model().tileCurrLevel = c.level;
        model().returnCount = 0;
        openOver(c.filling, c.filling == &TileLayer::tilePause);
        h().host().clearCalls();
        tapFrame(c.frame);
        h().step();
        const std::string screen = runningGame()                                          ? "game"
                                   : runningPages()                                       ? "pages"
                                   : dynamic_cast<shell::MainScene*>(h().runningScreen()) ? "list"
                                                                                          : "?";
        EXPECT_EQ(screen, c.screen);
        EXPECT_EQ(model().tileCurrScene, c.nextScene);
        EXPECT_EQ(model().tileCurrLevel, c.nextLevel);
        EXPECT_EQ(model().returnCount, c.returns);
        EXPECT_EQ(hostCalls("showInters"), c.interstitials);
    }
}

// Once a game is lost, an overlay still open over it (a pause from before the end) gives the
// play screen no buttons back when it closes: they would work on a finished board.
TEST_F(TilePlayOverlays, AnOverlayClosedOverAFinishedGameLeavesItsButtonsOff) {
    model().tileScene = 0;
    model().tileLevel[0] = 0;
    model().tileCurrScene = 0;
    model().tileCurrLevel = 0;
    h().runScreen(TileGame::createScene());
    h().step();
    TileGame* game = runningGame();
    ASSERT_NE(game, nullptr);
    h().advance(0.5);
    // Fill the tray without a triple: new kinds first, then pairs.
    std::map<int, int> inTray;
    while (!game->isGameEnded()) {
        TileSprite* pick = nullptr;
        for (int wanted : {0, 1}) {
            for (TileSprite* tile : game->activeSprites())
                if (inTray[tile->kind] == wanted) {
                    pick = tile;
                    break;
                }
            if (pick) break;
        }
        ASSERT_NE(pick, nullptr);
        ++inTray[pick->kind];
        h().touches().tap(pick->convertToWorldSpace(pick->touchArea().center()));
        h().step(8);
    }
    h().advance(0.6);
    ASSERT_NE(h().findByFrameName("tile_arrow.png"), nullptr) << "no lost overlay";

    model().isTileOverlayOpen = true;
    TileLayer* pause = TileLayer::createLayer();
    pause->tilePause();
    game->addChild(pause, TileLayer::kZOrder);
    h().advance(0.3);
    tapFrame("tile_bigItem1_n.png");
    h().step();
    EXPECT_EQ(h().findByFrameName("tile_clock.png"), nullptr) << "the pause overlay left";
    EXPECT_FALSE(model().isTileOverlayOpen);
    EXPECT_FALSE(isEnabledMenu(game, TileLayer::kMainMenuTag));
    EXPECT_FALSE(isEnabledMenu(game, TileLayer::kVideoMenuTag));
    EXPECT_NE(h().findByFrameName("tile_arrow.png"), nullptr) << "the lost overlay stays";
}

// --- A level whose map breaks the rules -------------------------------------------------------

// A resource root like the built one, but whose first level map holds four tiles (not a
// multiple of three).
class BrokenMapRoot {
  public:
    BrokenMapRoot() {
        const fs::path built = testsupport::builtResources();
        for (const auto& entry : fs::directory_iterator(built)) {
            if (entry.path().filename() == "tileMaps") continue;
            fs::create_symlink(entry.path(), fs::path(folder_.path()) / entry.path().filename());
        }
        const fs::path maps = fs::path(folder_.path()) / "tileMaps";
        fs::create_directories(maps);
        for (const auto& entry : fs::directory_iterator(built / "tileMaps"))
            if (entry.path().filename() != "tile1_1.tmx")
                fs::create_symlink(entry.path(), maps / entry.path().filename());
        std::string cells;
        for (int r = 0; r < 16; ++r)
            for (int c = 0; c < 16; ++c)
                cells += std::string(r == 0 && c % 2 == 0 && c < 8 ? "1" : "0") +
                         (r == 15 && c == 15 ? "" : ",");
        folder_.write("tileMaps/tile1_1.tmx",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<map version=\"1.10\" orientation=\"orthogonal\" width=\"16\" "
                      "height=\"16\" tilewidth=\"32\" tileheight=\"32\">\n"
                      " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"32\" "
                      "tileheight=\"32\" tilecount=\"1\" columns=\"1\"/>\n"
                      " <layer id=\"1\" name=\"Layer1\" width=\"16\" height=\"16\">\n"
                      "  <data encoding=\"csv\">" +
                          cells + "</data>\n </layer>\n</map>\n");
    }
    std::string path() const { return folder_.path().string(); }

  private:
    testsupport::TempFolder folder_{"tilepages"};
};

class TileBrokenMap : public TilePages {
  protected:
    static std::string brokenRoot() {
        static BrokenMapRoot root;
        return root.path();
    }
    TileBrokenMap() : TilePages(brokenRoot()) {}
};

// The level's play screen cannot be built, so the level pages stay, with a log line; the
// next level still starts.
TEST_F(TileBrokenMap, ALevelWhoseMapIsRefusedLeavesThePagesRunning) {
    model().tileScene = 0;
    model().tileLevel[0] = 1;
    TileMain* pages = openPages();
    engine::resetLog();
    engine::setLogCapture(true);
    tapNode(pages->page(0)->button(0));
    h().step(2);
    EXPECT_EQ(runningPages(), pages);
    EXPECT_GE(engine::countLogLines("could not be set up", "game"), 1u);
    engine::setLogCapture(false);

    tapNode(pages->page(0)->button(1));
    h().step();
    EXPECT_NE(runningGame(), nullptr);
}

// The won overlay's next level is the refused one: the player lands on the level pages.
TEST_F(TileBrokenMap, ANextLevelWhoseMapIsRefusedLeadsToTheLevelPages) {
    model().tileScene = 4;
    for (int s = 0; s < 5; ++s) model().tileLevel[s] = 59;
    model().tileCurrScene = 4;
    model().tileCurrLevel = 59;
    h().runBareScreen()->addChild(TileLayer::createLayer(), TileLayer::kZOrder);
    auto* overlay = h().find<TileLayer>();
    ASSERT_NE(overlay, nullptr);
    overlay->tileWon();
    h().advance(0.3);
    tapNode(h().findByFrameName("tile_bigItem1_n.png"));
    h().step();
    EXPECT_NE(runningPages(), nullptr);
    EXPECT_EQ(model().tileCurrScene, 0);
    EXPECT_EQ(model().tileCurrLevel, 0);
}

}  // namespace
}  // namespace tile
