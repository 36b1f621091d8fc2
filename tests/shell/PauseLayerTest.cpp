// The shared pause overlay: its pop-in and its four buttons in both modes.

#include <gtest/gtest.h>

#include "ShellRun.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "shell/MainScene.h"
#include "shell/PauseLayer.h"

using shell::MainScene;
using shell::PauseLayer;
using shelltest::ShellRun;

namespace {

const std::vector<std::string> kFolders = {"en.lproj", "fonts",    "sounds", "sprite",
                                           "tileMaps", "pathMaps", "sdMaps"};

// A play screen that opened the overlay: its menu disabled, its flag set.
class PausedGame : public engine::Screen, public shell::PausedScreen {
  public:
    // The overlay reaches the play screen through this interface, so the flag shows whether the
    // overlay told the game to go on.
    void clearPaused() override { paused = false; }
    bool paused = true;
};
class ReplayedGame : public engine::Screen {};

engine::Screen* makeReplayedGame() {
    return engine::create<ReplayedGame>();
}

struct PauseRun {
    // Builds the state a game leaves behind when it opens the overlay: resources loaded, the
    // screen running, its own menu disabled. The mode is set after the overlay is created and
    // before it joins the screen.
    explicit PauseRun(int32_t mode) {
        run.files().setSearchFolders(kFolders);
        run.model().loadGame();
        MainScene::setFirstScreen(shell::kTagHex, &makeReplayedGame);
        MainScene::setFirstScreen(shell::kTagSort, &makeReplayedGame);
        game = engine::create<PausedGame>();
        run.harness().runScreen(game);
        gameMenu = engine::ButtonMenu::create();
        gameMenu->setEnabled(false);
        // The two games are found in different ways. The sort game's menu carries tag 1 and its
        // paused flag is in the model, while for the other modes the menu carries the name
        // "HEX_GAME".
        if (mode == PauseLayer::kModeSort) {
            game->addChild(gameMenu, 0, 1);
            run.model().isSortPaused = true;
        } else {
            game->addChild(gameMenu, 0, "HEX_GAME");
        }
        overlay = PauseLayer::createLayer();
        overlay->mode = mode;
        game->addChild(overlay, PauseLayer::kZOrder);
        // A closed overlay is destroyed, which leaves the plain pointer dangling. The weak one can
        // still be asked afterwards.
        watch = overlay;
        // The pop-in takes 0.625 seconds. A tap during it would aim at buttons that are still
        // changing size.
        run.harness().advance(0.7);  // the pop-in is over
    }
    ~PauseRun() {
        MainScene::setFirstScreen(shell::kTagHex, nullptr);
        MainScene::setFirstScreen(shell::kTagSort, nullptr);
    }
    // Finds a button by the picture shown inside it, so the tests do not depend on the order of
    // the buttons. Null if no button shows that frame.
    engine::Node* button(const char* frame) {
        for (engine::MenuItem* item : items())
            if (run.harness().findByFrameName(frame, item)) return item;
        return nullptr;
    }
    std::vector<engine::MenuItem*> items() {
        std::vector<engine::MenuItem*> out;
        for (engine::Node* n : overlay->menu()->children())
            if (auto* item = dynamic_cast<engine::MenuItem*>(n)) out.push_back(item);
        return out;
    }
    void tap(const char* frame) {
        engine::Node* b = button(frame);
        ASSERT_NE(b, nullptr) << frame;
        run.harness().touches().tap(engine::Harness::worldBox(b).center());
    }
    // The comparison counts as 1 or 0, so the sum is the number of times the button sound was
    // played.
    size_t buttonSounds() {
        size_t n = 0;
        for (const auto& c : run.audio().plays()) n += c.file == "item2.mp3";
        return n;
    }

    ShellRun run;
    PausedGame* game = nullptr;
    engine::ButtonMenu* gameMenu = nullptr;
    PauseLayer* overlay = nullptr;
    engine::Weak<PauseLayer> watch;
    // Still on the play screen (a removed overlay is gone with the frame).
    bool overlayOpen() const { return watch && watch->parent() != nullptr; }
};

}  // namespace

// Follows the menu from scale 0 to its full size, then checks the place of the four buttons.
TEST(PauseOverlay, PopsInOverADimBackdrop) {
    ShellRun run;
    run.files().setSearchFolders(kFolders);
    run.model().loadGame();
    engine::Screen* screen = run.harness().runBareScreen();
    PauseLayer* overlay = PauseLayer::createLayer();
    ASSERT_NE(overlay, nullptr);
    screen->addChild(overlay, PauseLayer::kZOrder);
    EXPECT_EQ(overlay->color(), (engine::Color{0, 0, 0}));
    EXPECT_EQ(overlay->opacity(), 185);
    EXPECT_EQ(overlay->menu()->scale(), 0);
    EXPECT_EQ(overlay->menu()->zOrder(), 1);
    EXPECT_EQ(overlay->showAction()->duration(), 0.625);
    // Full size is reached at 0.25 seconds, well before the action ends. Another 0.4 makes 0.65,
    // just past the 0.625, and the menu must be at 1 again.
    run.harness().advance(0.25);
    EXPECT_FLOAT_EQ(overlay->menu()->scaleX(), 1);
    run.harness().advance(0.4);
    EXPECT_FLOAT_EQ(overlay->menu()->scaleX(), 1);
    EXPECT_FLOAT_EQ(overlay->menu()->scaleY(), 1);

    // Four buttons around the middle: resume above, replay under it, back left, sound right.
    const engine::Size v = engine::ScreenRunner::instance().visibleSize();
    std::vector<engine::Node*> items(overlay->menu()->children().begin(),
                                     overlay->menu()->children().end());
    ASSERT_EQ(items.size(), 4u);
    // Replay lies one button height and a gap of 112 below resume, which is 256 above the middle.
    // Back and sound share that height, each its own width plus 96 to the side.
    const float replayY = v.height / 2 + 256 - items[1]->contentSize().height - 112;
    EXPECT_EQ(items[0]->position(), (engine::Vec2{v.width / 2, v.height / 2 + 256}));
    EXPECT_EQ(items[1]->position(), (engine::Vec2{v.width / 2, replayY}));
    EXPECT_EQ(items[2]->position(),
              (engine::Vec2{v.width / 2 - items[2]->contentSize().width - 96, replayY}));
    EXPECT_EQ(items[3]->position(),
              (engine::Vec2{v.width / 2 + items[3]->contentSize().width + 96, replayY}));
}

// What resume gives back depends on the mode: the sort game gets its flag in the model cleared,
// the hex game is told through the interface. Both get their menu enabled again.
TEST(PauseOverlay, ResumeGivesTheGameBackItsMenuAndFlagInBothModes) {
    {
        PauseRun pause(PauseLayer::kModeSort);
        pause.tap("hex_resume_item.png");
        EXPECT_TRUE(pause.gameMenu->isEnabled());
        EXPECT_FALSE(pause.run.model().isSortPaused);
        EXPECT_TRUE(pause.game->paused);  // the sort game keeps its flag in the model
        EXPECT_FALSE(pause.overlayOpen());
        EXPECT_EQ(pause.buttonSounds(), 1u);
    }
    {
        PauseRun pause(PauseLayer::kModeHex);
        pause.tap("hex_resume_item.png");
        EXPECT_TRUE(pause.gameMenu->isEnabled());
        EXPECT_FALSE(pause.game->paused);
        EXPECT_FALSE(pause.overlayOpen());
    }
    {
        PauseRun pause(0);  // neither game: the overlay still closes
        pause.tap("hex_resume_item.png");
        // The menu is there under the name the hex game uses and still stays disabled, so the mode
        // decides and not what can be found on the screen.
        EXPECT_FALSE(pause.gameMenu->isEnabled());
        EXPECT_FALSE(pause.overlayOpen());
    }
}

TEST(PauseOverlay, ReplayStartsAFreshGameAndAsksForAnInterstitial) {
    {
        PauseRun pause(PauseLayer::kModeHex);
        // With the flag off the hex game would go on with its kept board. Replay has to turn it on
        // before the new screen is built.
        pause.run.model().isHexNew = false;  // a kept board waits
        pause.tap("hex_replay_item.png");
        // The new screen takes over with the next frame, so one step is needed before the running
        // screen can be checked.
        pause.run.harness().step();
        EXPECT_TRUE(pause.run.model().isHexNew);
        EXPECT_NE(dynamic_cast<ReplayedGame*>(pause.run.harness().runningScreen()), nullptr);
        EXPECT_EQ(pause.run.harness().screenChanges().back().kind, engine::TransitionKind::None);
        EXPECT_EQ(pause.run.host().count("AdManage", "showInters"), 1u);
        EXPECT_EQ(pause.buttonSounds(), 1u);
    }
    {
        PauseRun pause(PauseLayer::kModeSort);
        pause.tap("hex_replay_item.png");
        pause.run.harness().step();
        const auto& change = pause.run.harness().screenChanges().back();
        // The sort game fades over half a second where the hex game changes at once. Both ask for
        // one interstitial.
        EXPECT_EQ(change.kind, engine::TransitionKind::Fade);
        EXPECT_DOUBLE_EQ(change.duration, 0.5);
        EXPECT_EQ(pause.run.host().count("AdManage", "showInters"), 1u);
    }
}

// The count is raised before the list is built, because the new list reads it to decide about
// advertisement and review. From 2 it goes to 3, which brings the interstitial.
TEST(PauseOverlay, BackRaisesTheReturnCountAndOpensANewList) {
    PauseRun pause(PauseLayer::kModeHex);
    pause.run.model().returnCount = 2;
    pause.tap("hex_back_item.png");
    pause.run.harness().step();
    EXPECT_EQ(pause.run.model().returnCount, 3);
    EXPECT_NE(dynamic_cast<MainScene*>(pause.run.harness().runningScreen()), nullptr);
    EXPECT_EQ(pause.run.harness().screenChanges().back().kind, engine::TransitionKind::None);
    // At 3 the new list shows an interstitial.
    EXPECT_EQ(pause.run.host().count("AdManage", "showInters"), 1u);
}

// The button sound goes through the same switch that the button flips, so the order matters: it is
// played first and the switch changes after. Turning off is heard, turning on is not.
TEST(PauseOverlay, TheSoundButtonFlipsTheSwitchAndSoundsOnlyWhenItWasOn) {
    PauseRun pause(PauseLayer::kModeSort);
    auto* toggle = dynamic_cast<engine::ToggleButton*>(pause.items()[3]);
    ASSERT_NE(toggle, nullptr);
    // Picture 0 stands for sound on and picture 1 for sound off.
    EXPECT_EQ(toggle->selectedIndex(), 0);
    const engine::Vec2 at = engine::Harness::worldBox(toggle).center();

    pause.run.harness().touches().tap(at);
    EXPECT_FALSE(pause.run.model().sound);
    EXPECT_EQ(toggle->selectedIndex(), 1);
    EXPECT_EQ(pause.buttonSounds(), 1u);

    pause.run.harness().touches().tap(at);
    EXPECT_TRUE(pause.run.model().sound);
    EXPECT_EQ(toggle->selectedIndex(), 0);
    EXPECT_EQ(pause.buttonSounds(), 1u);  // turned on silently
    EXPECT_TRUE(pause.overlayOpen());

    // Opened with the sound off, it shows the off picture.
    pause.run.model().sound = false;
    // The picture is chosen from the model when the overlay is created, so this one is checked
    // without being put on a screen.
    PauseLayer* again = PauseLayer::createLayer();
    auto* second = dynamic_cast<engine::ToggleButton*>(again->menu()->children()[3]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->selectedIndex(), 1);
}
