// The pin circle screens, headless: built on the generated resources, driven by injected
// touches, typing and 1/60-s frames, read back from the node tree, the model, the sounds and
// the host.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/host/RecordingHost.h"
#include "engine/text/TextLabel.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/MenuItem.h"
#include "games/pin/PinGame.h"
#include "games/pin/PinMain.h"
#include "games/pin/PinSelect.h"
#include "games/pin/rules/PinBot.h"
#include "games/pin/rules/PinTables.h"
#include "shell/AppLauncher.h"
#include "shell/MainScene.h"
#include "shell/ShellConfig.h"
#include "shell/catalog/GameCatalog.h"
#include "tests/shell/ScreenFixture.h"

namespace pin {
namespace {

// A shot needs no target, so the tests that shoot all touch this one point.
const engine::Vec2 kAnywhere{500, 300};

// The fixture drives the screens through the harness h() and reads results from the model, the
// node tree, the recorded sounds and the host calls. Game time moves on only when the harness runs
// frames, so the helpers below matter as much for the frames they use as for what they tap.
class PinScreens : public shelltest::ScreenFixture {
  protected:
    // TitleButtons relies on sound starting on: its tap on pin_sound_on.png must leave the flag
    // false.
    PinScreens() {
        model().sound = true;
        shell::installGameCatalog();
    }

    // The level goes into the model before the scene is built, because the screen takes its level
    // from there. One frame has already run on return, so counts of frames from the start of a
    // game must include it: the countdown test waits 29 more frames, not 30, for the first second
    // to go. The result is null if another screen is running.
    PinGame* startLevel(int level) {
        model().pinCurrLevel = level;
        h().runScreen(PinGame::createScene());
        h().step();
        return game();
    }
    PinMain* openTitle() {
        h().runScreen(PinMain::createScene());
        h().step();
        return title();
    }
    // The casts give null when a different screen is running, so the tests also use game() and
    // title() to check which screen is up.
    PinGame* game() { return dynamic_cast<PinGame*>(h().runningScreen()); }
    PinMain* title() { return dynamic_cast<PinMain*>(h().runningScreen()); }

    // A touch that begins in the next frame's input and ends in the one after.
    void touchNextFrame() {
        h().touches().down(0, kAnywhere);
        // The one step here makes a touch cost exactly one frame, the same as a plain h().step().
        // The loops that choose between the two for each frame depend on that to stay in time with
        // the rules.
        h().step();
        h().touches().up(0, kAnywhere);
    }
    // Taps the middle of the node's box in world coordinates. The tap has been handled on return,
    // as TitleButtons checks the host call with no step in between. A failed assertion leaves this
    // helper but not the calling test, so a test that goes on to use the node must check it
    // itself.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        h().touches().tap(h().worldBox(node).center());
    }
    void tapFrame(const char* frame) { tapNode(h().findByFrameName(frame)); }
    // The level entry's buttons, top first: OK, then Cancel.
    std::vector<engine::Node*> entryButtons() {
        std::vector<engine::Node*> buttons = h().findAllByFrameName("pin_item.png");
        // Both buttons carry the same picture, so height tells them apart. World y grows upwards,
        // so the larger y comes first and OK is at the front.
        std::sort(buttons.begin(), buttons.end(), [](engine::Node* a, engine::Node* b) {
            return engine::Harness::worldBox(a).center().y >
                   engine::Harness::worldBox(b).center().y;
        });
        return buttons;
    }
    // Needs the level entry to be open, as does tapCancel: front() and back() may not be called on
    // an empty list.
    void tapOk() { tapNode(entryButtons().front()); }
    void tapCancel() { tapNode(entryButtons().back()); }

    // Plays the running level as the bot would, frame by frame, until it ends.
    void playAsTheBot(PinGame* g, float margin = 10, int frameLimit = 60 * 120) {
        // The limit of 60 * 120 frames, two minutes of play, stops a level that never ends from
        // hanging the test. Running into it is not reported here, so callers check the phase
        // afterwards.
        for (int i = 0; i < frameLimit && !g->play().over(); ++i) {
            // The bot's check sees the state before the coming frame, and the touch is sent in
            // that same frame. Either branch runs one frame.
            if (g->play().canShoot() && pinShotLandsWell(g->play(), margin))
                touchNextFrame();
            else
                h().step();
        }
    }

    size_t playedCount(const std::string& file) {
        size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise. The record goes back to the start of
        // the test, so a test interested in one action compares counts from before and after it.
        for (const engine::AudioCall& call : h().sounds().plays()) n += call.file == file;
        return n;
    }
    size_t hostCount(const char* cls, const char* method) { return h().host().count(cls, method); }
    // A missing title, logo or frame name gives an empty string, so a comparison fails with a
    // readable message instead of dereferencing null.
    std::string logoFrame() {
        engine::Sprite* logo = title() ? title()->logo() : nullptr;
        if (!logo) return "";
        return std::string(logo->shownFrameName().value_or(""));
    }
};

TEST_F(PinScreens, TheGameListOpensTheTitleWithTheLevelToPlay) {
    model().pinCurrLevel = 7;
    // This result selects the plain logo and rules out an interstitial whatever the play count is,
    // which the last checks rely on.
    model().pinResult = kPinResultNone;
    h().runScreen(shell::MainScene::createScene());
    h().step();
    engine::Node* button = h().findByTag(shell::kTagPin);
    ASSERT_NE(button, nullptr);
    tapNode(button);
    h().step(2);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(logoFrame(), "pin_logo.png");
    EXPECT_NE(h().findByText("Level 7"), nullptr);
    EXPECT_NE(h().findByText("Home"), nullptr);
    EXPECT_EQ(hostCount(shell::config::kAdClass, "showInters"), 0u);
}

TEST_F(PinScreens, ThePicturesFollowTheRulesFrameByFrame) {
    PinGame* g = startLevel(38);  // slow and swing bands
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->circlePinList().size(), 5u);
    ASSERT_NE(h().findByText("38"), nullptr);
    // Four seconds go well past the 0.5 s start delay, so both the resting and the turning circle
    // are compared. The comparison is exact: each picture must take its rotation from the rules
    // and not work out its own.
    for (int i = 0; i < 60 * 4; ++i) {
        h().step();
        for (size_t k = 0; k < g->play().circle().size(); ++k)
            ASSERT_EQ(g->circlePinList().at(k)->rotation(), g->play().circle()[k]) << i;
    }
    // The queue hangs below the circle, the next pin first, numbered down to 1.
    EXPECT_EQ(g->queuedPin(0)->position(), g->queuePlace(0));
    // The queued pin's own picture is its line, hidden until the pin lands; the number is a
    // separate node beneath it and can still be found.
    EXPECT_EQ(g->queuedPin(0)->opacity(), 0);
    EXPECT_NE(h().findByText("5", g->queuedPin(0)), nullptr);
    EXPECT_NE(h().findByText("1", g->queuedPin(4)), nullptr);
}

TEST_F(PinScreens, TheBotsShotFramesWinOnTheScreen) {
    // The screen's frames are the rules' frames: the shots the bot chose on the rules alone,
    // replayed as touches, land exactly as they did there.
    for (int level : {1, 18, 91}) {
        SCOPED_TRACE(level);
        // The bot plays on its own PinPlay, so the shot frames owe nothing to the screen under
        // test.
        const PinBotRun run = winPinLevel(pinLevelRow(level));
        ASSERT_TRUE(run.won);
        PinGame* g = startLevel(level);
        ASSERT_NE(g, nullptr);
        size_t next = 0;
        for (int frame = 0; frame < run.frames; ++frame) {
            // The size check must come first: after the last shot, next equals the size and may
            // not be used as an index.
            if (next < run.shotFrames.size() && run.shotFrames[next] == frame) {
                touchNextFrame();
                ++next;
            } else {
                h().step();
            }
        }
        EXPECT_EQ(g->play().phase(), PinPhase::Won);
        // Lets the move to the title finish before the next level replaces the screen; the win
        // test sees it done within about 0.9 s.
        h().advance(1);
    }
}

TEST_F(PinScreens, AWinOpensTheNextLevelPostsItAndTheTitleShowsIt) {
    model().pinMaxLevel = 1;
    model().pinPlayCount = 0;
    PinGame* g = startLevel(1);
    ASSERT_NE(g, nullptr);
    // The game is counted when it starts, not when it ends.
    EXPECT_EQ(model().pinPlayCount, 1);
    playAsTheBot(g);
    ASSERT_EQ(g->play().phase(), PinPhase::Won);
    h().step();
    EXPECT_EQ(model().pinResult, kPinResultWon);
    EXPECT_EQ(model().pinCurrLevel, 2);
    EXPECT_EQ(model().pinMaxLevel, 2);
    EXPECT_EQ(playedCount("pin_win.mp3"), 1u);
    // One sound for each of the six pins shot.
    EXPECT_EQ(playedCount("pin_move.mp3"), 6u);
    ASSERT_EQ(hostCount(shell::config::kActivityClass, "upLoadScore"), 1u);
    // The score is the level just won, 1, although the model already holds 2. Reading the last
    // call requires that nothing else reached the host after the post.
    EXPECT_EQ(h().host().calls().back().args,
              (std::vector<engine::HostArg>{1, std::string(shell::config::kLeaderboardPin)}));
    // Every landed pin stretches; then the title slides in from the right.
    touchNextFrame();
    EXPECT_EQ(playedCount("pin_move.mp3"), 6u) << "nothing is shot after the win";
    // Stops while the game screen is still up, so g and its pins can be read; the next 0.5 s
    // brings the title.
    h().advance(0.4);
    for (size_t k = 0; k < g->circlePinList().size(); ++k)
        EXPECT_FLOAT_EQ(g->circlePinList().at(k)->scaleY(), 3.5f);
    h().advance(0.5);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(logoFrame(), "pin_success.png");
    EXPECT_NE(h().findByText("Level 2"), nullptr);
    const auto& change = h().screenChanges().back();
    EXPECT_EQ(change.kind, engine::TransitionKind::SlideFromRight);
    EXPECT_DOUBLE_EQ(change.duration, 0.15);
}

TEST_F(PinScreens, WinningTheLastLevelPostsItAndWrapsToLevelOne) {
    model().pinMaxLevel = 300;
    PinGame* g = startLevel(300);
    ASSERT_NE(g, nullptr);
    playAsTheBot(g, 9.9f);
    ASSERT_EQ(g->play().phase(), PinPhase::Won);
    EXPECT_EQ(model().pinCurrLevel, 1);
    EXPECT_EQ(model().pinMaxLevel, 300);
    ASSERT_EQ(hostCount(shell::config::kActivityClass, "upLoadScore"), 1u);
    // The wrap to level 1 must not reach the score, which stays 300.
    EXPECT_EQ(std::get<int>(h().host().calls().back().args.at(0)), 300);
}

TEST_F(PinScreens, APinOnAStartPinLosesAndTheTitleShowsTheFailure) {
    // Starting the game raises the count to 4, and a multiple of 4 after a loss brings the
    // interstitial checked at the end.
    model().pinPlayCount = 3;  // this game is the fourth
    PinGame* g = startLevel(2);
    ASSERT_NE(g, nullptr);
    touchNextFrame();  // start pin 0 still sits on the landing place
    // The flight takes 0.1 s, six frames, after the shot's own frame, so these seven frames and
    // the one in the touch are enough for the landing.
    h().step(7);
    ASSERT_EQ(g->play().loss(), PinLoss::Collision);
    EXPECT_EQ(model().pinResult, kPinResultLost);
    EXPECT_EQ(model().pinCurrLevel, 2);
    EXPECT_EQ(playedCount("pin_over.mp3"), 1u);
    EXPECT_EQ(h().displayedColor(h().find<engine::ColorLayer>(g)), (engine::Color{250, 45, 30}));
    // The shot pin and the five still queued join the loss.
    EXPECT_EQ(g->circlePinList().size(), 5u + 6u);
    touchNextFrame();
    EXPECT_EQ(playedCount("pin_move.mp3"), 1u) << "nothing is shot after the loss";
    h().advance(1);
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(logoFrame(), "pin_fail.png");
    EXPECT_EQ(h().screenChanges().back().duration, 0.1);
    EXPECT_EQ(hostCount(shell::config::kAdClass, "showInters"), 1u);
    EXPECT_EQ(hostCount(shell::config::kActivityClass, "upLoadScore"), 0u);
}

TEST_F(PinScreens, TheCountdownCountsAndEndsTheGame) {
    PinGame* g = startLevel(62);
    ASSERT_NE(g, nullptr);
    auto* label = dynamic_cast<engine::TextLabel*>(h().findByName("time"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "25s");
    int frames = 0;
    while (label->text() == "25s" && frames < 60) h().step(), ++frames;
    // The first second goes 0.5 s (30 frames, the first of them run by startLevel) in.
    EXPECT_EQ(frames, 29);
    EXPECT_EQ(label->text(), "24s");
    // The label falls by one each 60 frames, so 23 seconds take it from 24 to 1.
    h().step(60 * 23);
    EXPECT_EQ(label->text(), "1s");
    // A pin shot two frames before the end is still in flight when the time runs out.
    h().step(57);
    // The touch is frame 58 of the last second, and the two steps after it complete the 60 that
    // bring the count to 0.
    touchNextFrame();
    h().step(2);
    EXPECT_EQ(label->text(), "0s");
    EXPECT_EQ(g->play().loss(), PinLoss::Countdown);
    EXPECT_EQ(model().pinResult, kPinResultLost);
    EXPECT_EQ(g->queuedPin(0)->opacity(), 0);
    h().step(5);
    EXPECT_EQ(g->queuedPin(0)->opacity(), 255) << "it shows its line when it lands";
    EXPECT_EQ(g->circlePinList().size(), 0u) << "and decides nothing";
}

TEST_F(PinScreens, AStoredLevelOutsideTheTablesIsPlayedAsTheNearest) {
    PinGame* g = startLevel(999);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->levelNumber(), 300);
    // The corrected level is also written back to the model, not just used for this game.
    EXPECT_EQ(model().pinCurrLevel, 300);
    g = startLevel(-4);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->levelNumber(), 1);
}

TEST_F(PinScreens, InterstitialOnlyEveryFourthGameOnTheReturn) {
    struct Case {
        int result, played;
        bool ad;
    };
    for (const Case c : {Case{kPinResultWon, 4, true}, Case{kPinResultLost, 8, true},
                         Case{kPinResultWon, 3, false}, Case{kPinResultHome, 4, false},
                         Case{kPinResultNone, 4, false}}) {
        // Result and count are set before the title opens, since opening it is what decides on the
        // interstitial.
        model().pinResult = c.result;
        model().pinPlayCount = c.played;
        // The host's record runs on through all the cases, so each one looks at the difference.
        const size_t before = hostCount(shell::config::kAdClass, "showInters");
        openTitle();
        EXPECT_EQ(hostCount(shell::config::kAdClass, "showInters") - before, c.ad ? 1u : 0u)
            << c.result << " " << c.played;
    }
}

TEST_F(PinScreens, TitleButtons) {
    model().returnCount = 0;
    openTitle();
    // Leaderboards.
    tapFrame("pin_centerItem.png");
    EXPECT_EQ(hostCount(shell::config::kActivityClass, "showLeader"), 1u);
    // Sound: the click sounds before it goes off.
    const size_t clicks = playedCount("item3.mp3");
    tapFrame("pin_sound_on.png");
    EXPECT_FALSE(model().sound);
    EXPECT_EQ(playedCount("item3.mp3"), clicks + 1);
    // Play slides the game in from the bottom.
    tapFrame("pin_playItem.png");
    h().step(2);
    EXPECT_EQ(h().screenChanges().back().kind, engine::TransitionKind::SlideFromBottom);
    // Gives the slide time to end, so that the running screen is the game.
    h().advance(0.5);
    ASSERT_NE(game(), nullptr);
    // Home goes to the game list and counts the return.
    openTitle();
    tapFrame("pin_homeItem.png");
    h().step(2);
    EXPECT_NE(dynamic_cast<shell::MainScene*>(h().runningScreen()), nullptr);
    EXPECT_EQ(model().returnCount, 1);
    EXPECT_EQ(model().pinResult, kPinResultHome);
}

TEST_F(PinScreens, TheLevelEntryOpensOnlyLevelsReached) {
    model().pinMaxLevel = 12;
    model().pinCurrLevel = 3;
    PinMain* t = openTitle();
    ASSERT_NE(t, nullptr);
    tapFrame("pin_selectItem.png");
    auto* entry = h().find<PinSelect>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->zOrder(), PinMain::kSelectZ);
    // The title's buttons are off while the entry lies over them; Cancel turns them on again.
    EXPECT_FALSE(t->menu()->isEnabled());
    EXPECT_NE(h().findByText("Enter a level\nfrom 1 to 12"), nullptr);

    engine::EditBox* box = entry->editBox();
    ASSERT_NE(box, nullptr);
    tapNode(box);
    ASSERT_TRUE(box->isFocused());
    h().touches().type("13");
    h().step();
    EXPECT_EQ(box->textColor(), (engine::Color{255, 0, 0}));
    h().touches().enter();
    h().step();
    // Enter confirms the number even when it is too high. The refusal comes with OK, which leaves
    // the title in place.
    EXPECT_EQ(entry->confirmedLevel(), 13);
    tapOk();
    h().step(2);
    EXPECT_EQ(title(), t) << "13 is beyond the levels reached";

    tapNode(box);
    // The refused 13 is still in the box, so two backspaces clear it before 12 is typed.
    h().touches().backspace();
    h().touches().backspace();
    h().touches().type("12");
    h().step();
    EXPECT_EQ(box->textColor(), engine::Color::black());
    h().touches().enter();
    h().step();
    tapOk();
    h().step(2);
    EXPECT_EQ(model().pinCurrLevel, 12);
    EXPECT_EQ(h().screenChanges().back().kind, engine::TransitionKind::SlideFromBottom);
    h().advance(0.5);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->levelNumber(), 12);
}

TEST_F(PinScreens, CancelGivesTheButtonsBackAndZeroOpensNothing) {
    model().pinMaxLevel = 12;
    PinMain* t = openTitle();
    tapFrame("pin_selectItem.png");
    auto* entry = h().find<PinSelect>();
    ASSERT_NE(entry, nullptr);
    tapNode(entry->editBox());
    h().touches().type("0");
    h().touches().enter();
    h().step();
    // Red marks numbers above the highest level reached, so 0 stays black, yet OK still refuses it
    // because levels begin at 1.
    EXPECT_EQ(entry->editBox()->textColor(), engine::Color::black());
    tapOk();
    h().step(2);
    EXPECT_EQ(title(), t);
    // A refused OK leaves the entry open for another try.
    EXPECT_NE(h().find<PinSelect>(), nullptr);
    tapCancel();
    h().step();
    EXPECT_EQ(h().find<PinSelect>(), nullptr);
    EXPECT_TRUE(t->menu()->isEnabled());
}

TEST_F(PinScreens, ADamagedHighestLevelOffersOnlyTheTables) {
    model().pinMaxLevel = 5000;
    openTitle();
    tapFrame("pin_selectItem.png");
    auto* entry = h().find<PinSelect>();
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(h().findByText("Enter a level\nfrom 1 to 300"), nullptr);
    tapNode(entry->editBox());
    // 301 is below the stored 5000 but one past the last level, so red here shows that the limit
    // is the clamped 300.
    h().touches().type("301");
    h().touches().enter();
    h().step();
    EXPECT_EQ(entry->editBox()->textColor(), (engine::Color{255, 0, 0}));
    tapOk();
    h().step(2);
    EXPECT_NE(title(), nullptr);
}

}  // namespace
}  // namespace pin
