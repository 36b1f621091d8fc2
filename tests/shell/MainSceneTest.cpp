// The game list: its layout, the ad and review cadence, the pager, and opening games.

#include <gtest/gtest.h>

#include <string>

#include "ShellRun.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"
#include "shell/AppLauncher.h"
#include "shell/MainScene.h"

using shell::MainScene;
using shelltest::ShellRun;

namespace {

// A game's first screen, for the tests.
class FakeGame : public engine::Screen {};

engine::Screen* makeFakeGame() {
    return engine::create<FakeGame>();
}
// Stands for a game whose first screen cannot be made: the list gets null back and has to stay
// where it is.
engine::Screen* failToBuild() {
    return nullptr;
}

// A launched app on its game list, with every game's first screen wired to the fake.
struct ListRun {
    // The first screens and the language are set before the launcher is built, since it brings up
    // the list. The step afterwards lets the list become the running screen, which the helpers
    // below rely on.
    explicit ListRun(engine::Size frame = {1080, 2340}) : run(frame) {
        for (int tag = 1; tag <= shell::kGameCount; ++tag)
            MainScene::setFirstScreen(tag, &makeFakeGame);
        engine::setDeviceLanguage("en");
        launcher = std::make_unique<shell::AppLauncher>();
        EXPECT_TRUE(launcher->started());
        run.harness().step();
    }
    // The first screens are registered statically and would outlive this object, so they are taken
    // back for the tests that follow.
    ~ListRun() {
        for (int tag = 1; tag <= shell::kGameCount; ++tag) MainScene::setFirstScreen(tag, nullptr);
    }
    // Null as soon as another screen runs, so the pager's offset may be asked for just while the
    // list is showing.
    MainScene* list() { return dynamic_cast<MainScene*>(run.harness().runningScreen()); }
    float offsetX() { return list()->pager()->contentOffset().x; }
    float width() { return engine::ScreenRunner::instance().visibleSize().width; }
    float height() { return engine::ScreenRunner::instance().visibleSize().height; }
    // Null when there is no menu or no button with that tag, which callers have to check before
    // using the result.
    engine::Node* button(int tag) {
        auto* menu = run.harness().find<engine::ButtonMenu>();
        return menu ? menu->childByTag(tag) : nullptr;
    }
    engine::Vec2 centreOf(engine::Node* node) { return engine::Harness::worldBox(node).center(); }
    // A drag on empty ground between the rows (no button there), of `dx` across.
    void swipe(float dx, int moves = 6) {
        // The start point has to miss the buttons, because a drag that begins on one does not move
        // the pages.
        const engine::Vec2 from{width() / 2, height() / 2 + 112};
        run.harness().touches().drag(from, from + engine::Vec2{dx, 0}, moves);
    }
    // Picks the page dots out of the list's direct children by the start of their frame name, in
    // child order, so 0 is the left page's dot. If there are not exactly two, the empty text makes
    // the caller's comparison fail.
    std::string dotFrame(int i) {
        std::vector<engine::Sprite*> dots;
        for (engine::Node* n : list()->children())
            if (auto* s = dynamic_cast<engine::Sprite*>(n);
                s && s->shownFrameName() && s->shownFrameName()->starts_with("page"))
                dots.push_back(s);
        return dots.size() == 2 ? std::string(*dots[size_t(i)]->shownFrameName()) : "";
    }

    // Declared before the launcher and so destroyed after it: the launcher goes while the engine
    // it runs on is still there.
    ShellRun run;
    std::unique_ptr<shell::AppLauncher> launcher;
};

}  // namespace

// The first flag is the interstitial and the second the review. Up to 6 the interstitial comes at
// 3 and 6 and the review at 2, 4 and 6, while a count of 0 brings neither. At 9 the interstitial
// comes alone and at 12 both come.
TEST(GameListCadence, ReturnCountsZeroToSix) {
    const shell::ReturnCadence want[] = {
        {false, false}, {false, false}, {false, true}, {true, false},
        {false, true},  {false, false}, {true, true},
    };
    for (int count = 0; count <= 6; ++count) {
        EXPECT_EQ(shell::cadenceFor(count), want[count]) << count;
        // A new run for each count, so the calls recorded by the host start at zero and at most
        // one can belong to this list.
        ShellRun run;
        run.model().returnCount = count;
        run.harness().runScreen(MainScene::createScene());
        run.harness().step();
        EXPECT_EQ(run.host().count("AdManage", "showInters"), want[count].interstitial ? 1u : 0u)
            << count;
        EXPECT_EQ(run.host().count("AppActivity", "reviewApp"), want[count].review ? 1u : 0u)
            << count;
        EXPECT_EQ(run.model().returnCount, count);  // read, never reset
    }
    EXPECT_EQ(shell::cadenceFor(9), (shell::ReturnCadence{true, false}));
    EXPECT_EQ(shell::cadenceFor(12), (shell::ReturnCadence{true, true}));
}

// Works out positions from the visible size and the button's own size, so the same formulas hold
// for both screen shapes.
TEST(GameListLayout, ButtonsLogoAndDotsOnNormalAndShortScreens) {
    for (engine::Size frame : {engine::Size{1080, 2340}, engine::Size{1080, 1920}}) {
        ListRun app(frame);
        const float w = app.width(), h = app.height();
        const float cx = w / 2, cy = h / 2;
        engine::Node* first = app.button(1);
        ASSERT_NE(first, nullptr);
        const engine::Size plate = first->contentSize();
        // The distance between two rows: the height of a button plus a gap of 48.
        const float d = plate.height + 48;
        struct Slot {
            int tag;
            float x, y;
        };
        // Ten buttons fill a page in two columns, 232 to either side of the middle, and in five
        // rows from 2 * d above the centre to 2 * d below. Tag 6 is the second button of the third
        // row, so it sits on the right at cy. Tag 11 starts the second page, one screen width
        // further on, and tag 15 is alone in its row there.
        const Slot slots[] = {
            {1, cx - 232, cy + 2 * d},      {2, cx + 232, cy + 2 * d},
            {3, cx - 232, cy + d},          {6, cx + 232, cy},
            {9, cx - 232, cy - 2 * d},      {10, cx + 232, cy - 2 * d},
            {11, w + cx - 232, cy + 2 * d}, {12, w + cx + 232, cy + 2 * d},
            {14, w + cx + 232, cy + d},     {15, w + cx - 232, cy},
        };
        for (const Slot& s : slots) {
            engine::Node* b = app.button(s.tag);
            ASSERT_NE(b, nullptr) << s.tag;
            EXPECT_EQ(b->position(), (engine::Vec2{s.x, s.y})) << "tag " << s.tag << " at " << w;
        }
        // The logo above the first row, the dots under the last, the current page's lit.
        engine::Node* logo = app.run.harness().findByFrameName("logo.png");
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(logo->position(), (engine::Vec2{cx, cy + 2 * d + plate.height + 64}));
        // page2.png is the lit dot and page1.png the dim one. The numbers in the names do not say
        // which page a dot stands for.
        EXPECT_EQ(app.dotFrame(0), "page2.png");
        EXPECT_EQ(app.dotFrame(1), "page1.png");
        engine::Node* background = app.run.harness().findByFrameName("background.png");
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(engine::Harness::worldBox(background), (engine::Rect{0, 0, w, h}));
        // Each button carries its icon and its name (with a shadow) on both of its pictures.
        for (int tag : {1, 15}) {
            const std::string icon = "icon" + std::to_string(tag) + ".png";
            EXPECT_EQ(app.run.harness().findAllByFrameName(icon, app.button(tag)).size(), 2u);
        }
        // A button has two pictures and each holds a shadow label and a name label, which makes
        // four. The first is the half-transparent shadow, and the name lies 4 to its left.
        const auto names = app.run.harness().findAll<engine::TextLabel>(app.button(4));
        ASSERT_EQ(names.size(), 4u);
        EXPECT_EQ(names[0]->text(), "Bird");
        EXPECT_EQ(names[0]->displayedOpacity(), 180);
        EXPECT_EQ(names[1]->position().x - names[0]->position().x, -4);
        EXPECT_EQ(app.list()->pager()->name(), "SCROLL");
    }
}

TEST(GameListPager, SwipesSettleByTheThresholdOnNormalAndShortScreens) {
    for (engine::Size frame : {engine::Size{1080, 2340}, engine::Size{1080, 1920}}) {
        ListRun app(frame);
        const float w = app.width();
        const float threshold = 0.15f * w;  // 150 or 180

        // One unit short of the limit: 149 on a view 1000 wide, 179 on one 1200 wide.
        app.swipe(-(threshold - 1));  // too short: back to page 0
        // Right after the release the pages are still where the drag left them. They glide back
        // over the following frames, which is why time has to pass before the offset is 0.
        EXPECT_NE(app.offsetX(), 0);
        app.run.harness().advance(0.25);
        EXPECT_EQ(app.offsetX(), 0) << w;
        EXPECT_EQ(app.list()->currentPage(), 0);

        // A drag of exactly the limit already turns the page. The page number and the dots change
        // on release, before the glide has ended.
        app.swipe(-threshold);  // long enough: on to page 1
        EXPECT_EQ(app.list()->currentPage(), 1);
        EXPECT_EQ(app.dotFrame(1), "page2.png");
        EXPECT_EQ(app.dotFrame(0), "page1.png");
        app.run.harness().advance(0.25);
        // The offset runs to the left, so the second page rests at minus one screen width.
        EXPECT_EQ(app.offsetX(), -w);

        // Well over the limit, but the last page is showing, so the pager settles where it was.
        app.swipe(-400);  // no page beyond the second
        app.run.harness().advance(0.25);
        EXPECT_EQ(app.offsetX(), -w);
        EXPECT_EQ(app.dotFrame(1), "page2.png");

        app.swipe(threshold);  // back to page 0
        app.run.harness().advance(0.25);
        EXPECT_EQ(app.offsetX(), 0);
        EXPECT_EQ(app.dotFrame(0), "page2.png");

        app.swipe(500);  // no page before the first
        app.run.harness().advance(0.25);
        EXPECT_EQ(app.offsetX(), 0);
        EXPECT_EQ(app.list()->currentPage(), 0);
    }
}

TEST(GameListPager, ATouchWhileThePagesGlideIsRefused) {
    ListRun app;
    app.swipe(-300);
    app.run.harness().step(5);  // gliding towards page 1
    const float midway = app.offsetX();
    // These two checks make sure that the glide is really under way. Had it ended or not begun,
    // the touch below would be an ordinary one and the test would prove nothing.
    ASSERT_LT(midway, 0);
    ASSERT_GT(midway, -app.width());
    const engine::Vec2 at{app.width() / 2, app.height() / 2 + 112};
    auto& touches = app.run.harness().touches();
    touches.down(5, at);
    app.run.harness().step();
    // A drag of 400 to the right would turn back to page 0 if the pager accepted it.
    touches.move(5, at + engine::Vec2{400, 0});
    app.run.harness().step();
    touches.up(5, at + engine::Vec2{400, 0});
    app.run.harness().advance(0.3);
    // The glide went on undisturbed and the refused touch brought no end.
    EXPECT_EQ(app.offsetX(), -app.width());
    EXPECT_EQ(app.list()->currentPage(), 1);
}

// Here the system takes the touch away and no finger is lifted. A pager that settled just on an
// end would be left standing between two pages.
TEST(GameListPager, ACancelledDragSettlesOnAPageAsAnEndWould) {
    ListRun app;
    const engine::Vec2 at{app.width() / 2, app.height() / 2 + 112};
    auto& touches = app.run.harness().touches();
    touches.down(0, at);
    app.run.harness().step();
    // A drag of 300 is past the limit at both widths, so the cancel has to settle on the second
    // page and not return to the first.
    touches.move(0, at + engine::Vec2{-300, 0});
    app.run.harness().step();
    touches.cancel(0);
    app.run.harness().advance(0.3);
    EXPECT_EQ(app.list()->currentPage(), 1);
    EXPECT_EQ(app.offsetX(), -app.width());
    // ... so the pager takes the next touch.
    app.swipe(300);
    app.run.harness().advance(0.3);
    EXPECT_EQ(app.offsetX(), 0);
}

// The button keeps a touch that began on it, even while the finger is off it, so the pager does
// not see the drag. Coming back before lifting counts as a tap.
TEST(GameListButtons, ADragThatBeginsOnAButtonMovesNoPageAndLiftingOverItOpensTheGame) {
    ListRun app;
    const engine::Vec2 onButton = app.centreOf(app.button(shell::kTagSort));
    auto& touches = app.run.harness().touches();
    touches.down(0, onButton);
    app.run.harness().step();
    touches.move(0, onButton + engine::Vec2{-180, 0});  // off the button, a page-turning drag
    app.run.harness().step();
    EXPECT_EQ(app.offsetX(), 0);
    touches.move(0, onButton);
    app.run.harness().step();
    touches.up(0, onButton);
    app.run.harness().step(2);
    EXPECT_NE(dynamic_cast<FakeGame*>(app.run.harness().runningScreen()), nullptr);
    const auto& changes = app.run.harness().screenChanges();
    EXPECT_EQ(changes.back().kind, engine::TransitionKind::None);
    // Opening a game brings no advertisement; the list asks for one when it appears, depending on
    // the return count.
    EXPECT_EQ(app.run.host().count("AdManage", "showInters"), 0u);
}

TEST(GameListButtons, EveryTagOpensItsOwnGameAndPlaysNoSound) {
    ListRun app;
    // Static because the lambda below must convert to a plain function pointer and so cannot
    // capture a local variable.
    static int opened = 0;
    for (int tag = 1; tag <= shell::kGameCount; ++tag) {
        // Each button's own first screen, told apart by the tag it records.
        static int wanted;
        wanted = tag;
        MainScene::setFirstScreen(tag, [] {
            opened = wanted;
            return makeFakeGame();
        });
        // The tap of the round before left a game running, so each round needs a new list, which
        // starts on the first page.
        MainScene* list = MainScene::createScene();
        app.run.harness().runScreen(list);
        app.run.harness().step();
        // Tags above 10 are on the second page. Their buttons lie off the screen until the pager
        // has turned and come to rest.
        if (tag > 10) {
            app.swipe(-400);
            app.run.harness().advance(0.3);
        }
        // Cleared before the tap, so that a button which opens nothing leaves 0 instead of the tag
        // of an earlier round.
        opened = 0;
        app.run.harness().touches().tap(app.centreOf(app.button(tag)));
        EXPECT_EQ(opened, tag);
        MainScene::setFirstScreen(tag, &makeFakeGame);
    }
    EXPECT_TRUE(app.run.audio().plays().empty());
}

// Two ways for a game not to open: no first screen is registered, or the registered one returns
// null. Both leave a line in the log and the same list object on the screen.
TEST(GameListButtons, AGameNotInTheCatalogOrNotBuildableLeavesTheListRunning) {
    ListRun app;
    MainScene::setFirstScreen(shell::kTagMine, nullptr);
    MainScene::setFirstScreen(shell::kTagPin, &failToBuild);
    MainScene* list = app.list();
    app.run.harness().touches().tap(app.centreOf(app.button(shell::kTagMine)));
    app.run.harness().touches().tap(app.centreOf(app.button(shell::kTagPin)));
    app.run.harness().step();
    EXPECT_EQ(app.run.harness().runningScreen(), list);
    EXPECT_EQ(engine::countLogLines("mine sweeping is not in the catalog"), 1u);
    EXPECT_EQ(engine::countLogLines("pin circle could not be built"), 1u);
    // The list still works.
    app.run.harness().touches().tap(app.centreOf(app.button(shell::kTagSudoku)));
    EXPECT_NE(dynamic_cast<FakeGame*>(app.run.harness().runningScreen()), nullptr);
}
