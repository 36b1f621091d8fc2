// The bird game's screen, headless on the generated resources: built as the game list builds
// it, driven by injected touches and 1/60-s frames, read back from the node tree, the physics
// bodies, the model, the sounds and the host calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/core/ScreenRunner.h"
#include "engine/core/Sprite.h"
#include "engine/host/RecordingHost.h"
#include "engine/physics/PhysicsBodies.h"
#include "engine/system/Clock.h"
#include "engine/ui/ButtonMenu.h"
#include "engine/ui/MenuItem.h"
#include "games/flight/BirdSprite.h"
#include "games/flight/FlightGameLayer.h"
#include "games/flight/FlightGameScene.h"
#include "games/flight/FlightGroundLayer.h"
#include "games/flight/FlightNumber.h"
#include "games/flight/FlightStatusLayer.h"
#include "games/flight/rules/FlightMotion.h"
#include "games/flight/rules/FlightPipes.h"
#include "shell/AppLauncher.h"
#include "shell/MainScene.h"
#include "shell/ShellConfig.h"
#include "shell/catalog/GameCatalog.h"
#include "tests/shell/ShellRun.h"

namespace flight {
namespace {

class FlightScreens : public ::testing::Test {
  protected:
    explicit FlightScreens(engine::Size frame = {1080, 2340}) : run_(frame) {
        BirdSprite::destroyInstance();
        FlightNumber::destroyInstance();
        engine::ScreenRunner::instance().setDesignResolution(shell::kDesignSize.width,
                                                             shell::kDesignSize.height);
        run_.files().setSearchFolders(shell::resourceFolders("en.lproj"));
        model().loadFile();
        model().sound = true;
        shell::installGameCatalog();
    }
    ~FlightScreens() override {
        BirdSprite::destroyInstance();
        FlightNumber::destroyInstance();
    }

    engine::Harness& h() { return run_.harness(); }
    shell::GameModel& model() { return run_.model(); }
    engine::Size visible() const { return engine::ScreenRunner::instance().visibleSize(); }

    FlightGameScene* startGame() {
        h().runScreen(engine::create<FlightGameScene>());
        h().step();
        return running();
    }
    FlightGameScene* running() { return dynamic_cast<FlightGameScene*>(h().runningScreen()); }
    FlightGameLayer* play() { return running() ? running()->gameLayer() : nullptr; }
    FlightStatusLayer* status() { return running() ? running()->statusLayer() : nullptr; }
    BirdSprite* bird() { return BirdSprite::getInstance(); }
    engine::PhysicsBody* birdBody() { return engine::physicsBody(bird()); }

    // Fingers down and up again within one frame, away from every button.
    void tapOnce() {
        const engine::Vec2 at{visible().width * 0.7f, visible().height * 0.4f};
        h().touches().down(0, at);
        h().touches().up(0, at);
        h().step();
    }
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        h().touches().tap(h().worldBox(node).center());
    }

    // The bird neither falls nor meets anything: the pipes go by it at its height.
    void letBirdHoverUntouched() {
        birdBody()->setGravityEnable(false);
        birdBody()->setVelocity({});
        birdBody()->setContactTestBitmask(0);
    }

    size_t plays(const std::string& file) {
        const auto& all = h().sounds().plays();
        return size_t(std::count_if(all.begin(), all.end(),
                                    [&](const engine::AudioCall& c) { return c.file == file; }));
    }
    // The digits a number node shows, read left to right ("font_049" gives '1').
    static std::string digitsOf(const engine::Node* number) {
        if (!number) return "";
        std::vector<const engine::Node*> sprites;
        if (number->shownFrameName()) sprites.push_back(number);
        for (const engine::Node* child : number->children())
            if (child->shownFrameName()) sprites.push_back(child);
        std::sort(sprites.begin(), sprites.end(),
                  [](auto* a, auto* b) { return a->worldBox().minX() < b->worldBox().minX(); });
        std::string digits;
        for (const engine::Node* s : sprites) {
            const std::string_view frame = *s->shownFrameName();
            if (frame.starts_with("font_0"))
                digits += char(std::stoi(std::string(frame.substr(6))));
            if (frame.starts_with("number_score_")) digits += frame.back();
        }
        return digits;
    }
    // The panel's best score: its digits child that is not the counted-up score.
    engine::Node* panelBest() {
        engine::Sprite* panel = status()->panel();
        if (!panel) return nullptr;
        for (engine::Node* child : panel->children()) {
            if (child->tag() == FlightStatusLayer::kCountUpTag) continue;
            if (!digitsOf(child).empty()) return child;
        }
        return nullptr;
    }

    shelltest::ShellRun run_;
};

// --- Layout and pictures --------------------------------------------------------------------

struct LayoutCase {
    engine::Size frame;
    const char* what;
};

class FlightLayout : public FlightScreens, public ::testing::WithParamInterface<LayoutCase> {
  protected:
    FlightLayout() : FlightScreens(GetParam().frame) {}
};

// The sky covers the screen, the ground strips its width, and the pipe pictures reach the
// ground and the top of the screen from the lowest and the highest pair heights; the gap
// stays wider than the bird.
TEST_P(FlightLayout, PicturesFitTheLayout) {
    startGame();
    const float W = visible().width, H = visible().height;
    const engine::Rect sky = h().worldBox(h().findByFrameName("bg_day"));
    EXPECT_LE(sky.minX(), 0);
    EXPECT_GE(sky.maxX(), W);
    EXPECT_NEAR(sky.maxY(), H, 0.01);
    const float groundTop = 4 * FlightGroundLayer::getLandHeight();
    for (int frame = 0; frame < 1200; frame += 7) {
        h().step(7);
        const engine::Rect a = h().worldBox(play()->landStrip(0));
        const engine::Rect b = h().worldBox(play()->landStrip(1));
        ASSERT_LE(std::min(a.minX(), b.minX()), 0);
        ASSERT_GE(std::max(a.maxX(), b.maxX()), W);
        ASSERT_TRUE(a.maxX() >= b.minX() && b.maxX() >= a.minX()) << "gap between the strips";
        ASSERT_EQ(a.maxY(), groundTop);
    }
    tapOnce();
    ASSERT_EQ(play()->pipeNodes().size(), 3u);
    engine::Node* pair = play()->pipeNodes().front();
    for (float height : {128.0f, 700.0f}) {
        pair->setPosition(600, height);
        const engine::Rect lower = h().worldBox(pair->childByTag(kTagPipeUp));
        const engine::Rect upper = h().worldBox(pair->childByTag(kTagPipeDown));
        EXPECT_LE(lower.minY(), groundTop) << height;
        EXPECT_GE(upper.maxY(), H) << height;
        EXPECT_GE(upper.minY() - lower.maxY(), 3 * kBirdHitRadius) << height;
        // A pair is out of sight before it is moved back to the right.
        EXPECT_LE(lower.size.width / 2, -kPipeRecycleBelow);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FlightLayout,
                         ::testing::Values(LayoutCase{{1080, 2340}, "phone"},
                                           LayoutCase{{1080, 2160}, "short"},
                                           LayoutCase{{1080, 2520}, "tall"}),
                         [](const auto& info) { return std::string(info.param.what); });

// Day from 06:00 to 17:59 by the local clock, night from 18:00 to 05:59.
TEST_F(FlightScreens, TheSkyFollowsTheHour) {
    struct Case {
        int hour, minute;
        const char* frame;
    };
    const int64_t midnight = engine::Clock::kVirtualStart - 12 * 3600;
    for (Case c : {Case{5, 59, "bg_night"}, Case{6, 0, "bg_day"}, Case{17, 59, "bg_day"},
                   Case{18, 0, "bg_night"}, Case{0, 0, "bg_night"}}) {
        engine::Clock::instance().set(midnight + c.hour * 3600 + c.minute * 60);
        startGame();
        EXPECT_NE(h().findByFrameName(c.frame), nullptr) << c.hour << ":" << c.minute;
    }
}

// --- Flaps and falls --------------------------------------------------------------------------

// Before the first tap the bird hovers without gravity; the first tap plays the wing sound and
// only lets gravity act; the next one (here two fingers at once) sets the speed to 420, and the
// bird then moves as the world steps it: after n frames v = 405 - 15 n and y grows by the sum of
// the speeds / 60.
TEST_F(FlightScreens, AFlapAndTheFallAfterIt) {
    startGame();
    h().advance(1);
    EXPECT_EQ(play()->state(), kGameReady);
    EXPECT_FALSE(birdBody()->isGravityEnabled());
    EXPECT_EQ(birdBody()->velocity().y, 0);
    const float hover = visible().height / 2 + 5;
    EXPECT_GE(bird()->position().y, hover - 0.01);
    EXPECT_LE(bird()->position().y, hover + 40.01);
    EXPECT_TRUE(play()->pipeNodes().empty());

    tapOnce();
    EXPECT_EQ(play()->state(), kGamePlaying);
    EXPECT_EQ(plays("sfx_wing.mp3"), 1u);
    EXPECT_FLOAT_EQ(birdBody()->velocity().y, -15);  // gravity alone: no push
    EXPECT_EQ(play()->pipeNodes().size(), 3u);

    // Two fingers landing together are one flap.
    const float before = bird()->position().y;
    const std::vector<engine::TouchPoint> fingers{{1, {600, 900}}, {2, {800, 700}}};
    h().touches().down(fingers);
    h().touches().up(fingers);
    h().step();
    EXPECT_EQ(plays("sfx_wing.mp3"), 2u);
    for (int n = 1; n <= 60; ++n) {
        if (n > 1) h().step();
        SCOPED_TRACE(n);
        const double vy = 420 - 15.0 * n;
        ASSERT_NEAR(birdBody()->velocity().y, vy, 1e-3);
        ASSERT_NEAR(bird()->position().y, before + (420.0 * n - 15.0 * n * (n + 1) / 2) / 60, 0.02);
        // The nose follows the speed the frame ends with.
        ASSERT_NEAR(bird()->rotation(), birdRotation(vy), 1e-3);
    }
}

// The bird meets a pipe, then falls on through the ground: two contacts, one game over (one
// hit sound, one score posted, one end sequence), and the scrolling stops.
TEST_F(FlightScreens, ContactWithAPipeAndThenTheGroundEndsTheGameOnce) {
    startGame();
    tapOnce();
    int contacts = 0;
    engine::addContactListener(status(), [&](const engine::PhysicsContact&) {
        ++contacts;
        return true;
    });
    // A pair moved onto the bird: its lower pipe reaches the bird's height.
    engine::Node* pair = play()->pipeNodes()[1];
    pair->setPosition(bird()->position().x + 150, bird()->position().y - 380);
    h().step(3);
    EXPECT_EQ(contacts, 1);
    EXPECT_EQ(play()->state(), kGameOver);
    const float landX = play()->landStrip(0)->position().x;
    const float pairX = pair->position().x;

    h().advance(1.4);  // the dead bird falls through the ground before it is removed
    EXPECT_EQ(contacts, 2);
    EXPECT_EQ(plays("sfx_hit.mp3"), 1u);
    EXPECT_EQ(plays("sfx_die.mp3"), 1u);
    EXPECT_EQ(h().host().count(shell::config::kActivityClass, "upLoadScore"), 1u);
    EXPECT_EQ(h().findAllByFrameName("text_game_over").size(), 1u);
    EXPECT_EQ(play()->landStrip(0)->position().x, landX);
    EXPECT_EQ(pair->position().x, pairX);

    // Taps after the end do nothing; the faded bird has left the layer, upright and opaque.
    tapOnce();
    EXPECT_EQ(plays("sfx_wing.mp3"), 1u);
    h().advance(0.2);
    EXPECT_EQ(bird()->parent(), nullptr);
    EXPECT_EQ(bird()->rotation(), 0);
    EXPECT_EQ(bird()->opacity(), 255);
}

// Each pair scores once as it falls behind the bird, and again after it came back from the
// right: one point sound each, the running score shown in the "font" digits.
TEST_F(FlightScreens, EachPipePassedScoresOnce) {
    startGame();
    EXPECT_FALSE(status()->shownScore()->isVisible());
    tapOnce();
    letBirdHoverUntouched();
    const float birdX = bird()->position().x;
    std::vector<float> passAt;  // seconds after the first tap at which each pass is due
    for (float x : kPipeStarts) passAt.push_back((x - birdX) / 320);
    passAt.push_back((kPipeStarts[0] - birdX + 2102) / 320);

    int expected = 0;
    double t = 1.0 / 60;
    for (double due : passAt) {
        h().advance(due - t - 0.1);
        t = due - 0.1;
        EXPECT_EQ(play()->currentScore(), expected) << due;
        h().advance(0.2);
        t += 0.2;
        ++expected;
        EXPECT_EQ(play()->currentScore(), expected) << due;
        EXPECT_EQ(plays("sfx_point.mp3"), size_t(expected));
        EXPECT_EQ(digitsOf(status()->shownScore()), std::to_string(expected));
        EXPECT_FLOAT_EQ(status()->shownScore()->scale(), 3.6f);
    }
    int scored = 0;
    for (engine::Node* pair : play()->pipeNodes()) scored += pair->tag() == kTagPipeScored;
    // The first pair has scored again; the other two have come back and wait to score again.
    EXPECT_EQ(scored, 1);
}

// A bird flown high above the screen meets the upper pipe there instead of passing over it.
TEST_F(FlightScreens, NoPointsForFlyingAboveThePipes) {
    startGame();
    tapOnce();
    birdBody()->setGravityEnable(false);
    birdBody()->setVelocity({});
    bird()->setPosition(bird()->position().x, visible().height + 3000);
    h().advance((kPipeStarts[0] - bird()->position().x) / 320 + 0.5);
    EXPECT_EQ(play()->state(), kGameOver);
    EXPECT_EQ(play()->currentScore(), 0);
}

// --- The end: best score, medals, panel, buttons ---------------------------------------------

// A game that beats the stored best stores it and marks it new; one that only equals or
// misses it leaves the best alone and shows it without the mark.
TEST_F(FlightScreens, TheBestScoreIsKeptOnlyWhenBeaten) {
    model().flightBestScore = 1;
    startGame();
    tapOnce();
    letBirdHoverUntouched();
    h().advance((kPipeStarts[1] - bird()->position().x) / 320 + 0.2);
    ASSERT_EQ(play()->currentScore(), 2);
    play()->gameOver();
    EXPECT_EQ(model().flightBestScore, 2);
    h().advance(3);
    EXPECT_TRUE(status()->newRecord());
    EXPECT_EQ(digitsOf(panelBest()), "2");
    EXPECT_NE(h().findByFrameName("new", panelBest()), nullptr);

    for (int score : {0, 2}) {
        startGame();
        tapOnce();
        if (score == 2) {
            letBirdHoverUntouched();
            h().advance((kPipeStarts[1] - bird()->position().x) / 320 + 0.2);
        }
        ASSERT_EQ(play()->currentScore(), score);
        play()->gameOver();
        EXPECT_EQ(model().flightBestScore, 2);
        h().advance(3);
        EXPECT_FALSE(status()->newRecord()) << score;
        EXPECT_EQ(digitsOf(panelBest()), "2") << score;
        EXPECT_EQ(h().findByFrameName("new", panelBest()), nullptr) << score;
    }
}

// The end sequence for each score band: the flash, the game-over text, the panel sliding up
// over 0.8 s with the medal of the band, the buttons, then the count-up 0 .. score, one value
// every 0.1 s, the last one staying.
TEST_F(FlightScreens, TheEndPanelShowsTheMedalOfEachBand) {
    struct Case {
        int score;
        const char* medal;
    };
    for (Case c : {Case{0, ""}, Case{1, "medals_0"}, Case{19, "medals_0"}, Case{20, "medals_1"},
                   Case{49, "medals_2"}, Case{50, "medals_3"}}) {
        SCOPED_TRACE(c.score);
        startGame();
        status()->showOverStatus(c.score, 30);
        h().advance(0.25);
        EXPECT_NE(h().findByFrameName("text_game_over"), nullptr);
        EXPECT_EQ(status()->panel(), nullptr);
        h().advance(0.5);
        ASSERT_NE(status()->panel(), nullptr);
        h().advance(0.9);
        const engine::Vec2 panelAt = status()->panel()->position();
        EXPECT_FLOAT_EQ(panelAt.y, visible().height / 2 + 146);
        for (const char* medal : {"medals_0", "medals_1", "medals_2", "medals_3"}) {
            const bool shown = h().findByFrameName(medal, status()->panel()) != nullptr;
            EXPECT_EQ(shown, std::string(medal) == c.medal) << medal;
        }
        EXPECT_NE(h().findByFrameName("button_play"), nullptr);
        // The count-up: 0 right after the buttons, then one more every 0.1 s.
        h().advance(0.1 * (c.score + 2));
        EXPECT_EQ(digitsOf(status()->panel()->childByTag(FlightStatusLayer::kCountUpTag)),
                  std::to_string(c.score));
        EXPECT_EQ(digitsOf(panelBest()), std::to_string(std::max(c.score, 30)));
    }
}

// Games under 6 points show an interstitial every second time; one of 6 or more always.
TEST_F(FlightScreens, InterstitialsFollowTheCadence) {
    std::vector<size_t> shown;
    for (int score : {2, 3, 7, 0}) {
        startGame();
        status()->onGameEnd(score, 0);
        h().advance(3);
        shown.push_back(h().host().count(shell::config::kAdClass, "showInters"));
    }
    EXPECT_EQ(shown, (std::vector<size_t>{0, 1, 2, 2}));
    EXPECT_EQ(model().flightOverCount, 1);
    EXPECT_EQ(h().host().count(shell::config::kActivityClass, "upLoadScore"), 4u);
    const engine::HostCall& post = h().host().calls().front();
    EXPECT_EQ(post.method, "upLoadScore");
    EXPECT_EQ(post.args, (std::vector<engine::HostArg>{2, shell::config::kLeaderboardFlight}));
}

// Play again fades into a new game over one second; the leaderboard and rate buttons reach the
// host; every button clicks.
TEST_F(FlightScreens, TheEndPanelButtons) {
    FlightGameScene* first = startGame();
    status()->onGameEnd(4, 0);
    h().advance(2.5);
    h().sounds().clearCalls();
    tapNode(h().findByFrameName("button_score"));
    EXPECT_EQ(h().host().count(shell::config::kActivityClass, "showLeader"), 1u);
    tapNode(h().findByFrameName("button_rate"));
    EXPECT_EQ(h().host().count(shell::config::kAdClass, "openURL"), 1u);
    EXPECT_EQ(h().host().calls().back().args,
              (std::vector<engine::HostArg>{std::string(shell::config::kStorePage)}));
    tapNode(h().findByFrameName("button_play"));
    EXPECT_EQ(plays("sfx_click.mp3"), 3u);
    ASSERT_NE(running(), nullptr);
    EXPECT_NE(running(), first);
    ASSERT_FALSE(h().screenChanges().empty());
    EXPECT_EQ(h().screenChanges().back().kind, engine::TransitionKind::Fade);
    EXPECT_DOUBLE_EQ(h().screenChanges().back().duration, 1.0);
    h().advance(1.1);
    EXPECT_EQ(play()->state(), kGameReady);
}

// --- The ready screen, the way back and the shared bird --------------------------------------

// The title shows on the first ready screen of a run, "Get Ready!" on every later one; the
// first tap fades them, the tutorial and the back button out.
TEST_F(FlightScreens, TheTitleShowsOncePerRun) {
    startGame();
    EXPECT_NE(h().findByFrameName("title"), nullptr);
    EXPECT_EQ(h().findByFrameName("text_ready"), nullptr);
    tapOnce();
    h().advance(0.3);
    for (const char* frame : {"title", "tutorial", "button_resume"})
        EXPECT_EQ(h().displayedOpacity(h().findByFrameName(frame)), 0) << frame;
    startGame();
    EXPECT_EQ(h().findByFrameName("title"), nullptr);
    EXPECT_NE(h().findByFrameName("text_ready"), nullptr);
}

// The back button, transparent after the start, still leads to the game list and counts a
// return; a tap on it before the start does not start the game.
TEST_F(FlightScreens, TheBackButtonLeavesForTheGameList) {
    startGame();
    engine::Node* back = h().findByFrameName("button_resume");
    tapNode(back);
    EXPECT_NE(dynamic_cast<shell::MainScene*>(h().runningScreen()), nullptr);
    EXPECT_EQ(model().returnCount, 1);
    EXPECT_EQ(plays("sfx_wing.mp3"), 0u);

    startGame();
    tapOnce();
    h().advance(0.5);
    tapNode(h().findByFrameName("button_resume"));
    EXPECT_NE(dynamic_cast<shell::MainScene*>(h().runningScreen()), nullptr);
    EXPECT_EQ(model().returnCount, 2);
}

// Left mid-fall by the back button, the shared bird was tilted; the next game, opened from the
// game list's button 4, gets it upright, opaque, shown, hovering on a fresh body. The second
// game keeps the first one's colour, the third picks again.
TEST_F(FlightScreens, TheSharedBirdEntersEveryGameUpright) {
    startGame();
    const std::string firstColour = bird()->frameName();
    EXPECT_EQ(bird()->colourFlags().flags, 2);
    tapOnce();
    h().advance(0.9);
    ASSERT_GT(bird()->rotation(), 80);
    tapNode(h().findByFrameName("button_resume"));
    ASSERT_NE(dynamic_cast<shell::MainScene*>(h().runningScreen()), nullptr);

    auto* list = dynamic_cast<shell::MainScene*>(h().runningScreen());
    ASSERT_NE(list->firstScreen(shell::kTagFlight), nullptr);
    h().runScreen(list->firstScreen(shell::kTagFlight)());
    h().step();
    ASSERT_NE(play(), nullptr);
    EXPECT_EQ(bird()->parent(), play());
    EXPECT_EQ(bird()->rotation(), 0);
    EXPECT_EQ(bird()->opacity(), 255);
    EXPECT_TRUE(bird()->isVisible());
    EXPECT_FALSE(birdBody()->isGravityEnabled());
    EXPECT_EQ(birdBody()->velocity().y, 0);
    EXPECT_EQ(bird()->frameName(), firstColour);
    EXPECT_EQ(bird()->colourFlags().flags, 0);

    // Ended by a crash and replayed at once from a restart: also upright and opaque.
    tapOnce();
    h().advance(0.5);
    play()->gameOver();
    h().advance(0.5);
    running()->restart();
    h().step();
    EXPECT_EQ(bird()->parent(), play());
    EXPECT_EQ(bird()->opacity(), 255);
    EXPECT_EQ(bird()->rotation(), 0);
    EXPECT_EQ(bird()->state(), BirdSprite::ACTION_STATE_IDLE);
    EXPECT_EQ(running()->children().size(), 4u);
}

// Without the atlas every picture is missing: the screen still runs and takes taps, with a log
// line per missing frame, and the way back still works from the game list.
TEST_F(FlightScreens, WithoutTheAtlasTheScreenStillRuns) {
    shell::AtlasLoader::destroyInstance();
    startGame();
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(play(), nullptr);  // no bird and no ground: no game
    ASSERT_NE(status(), nullptr);
    tapOnce();
    status()->onGameEnd(3, 1);
    h().advance(3);
    EXPECT_EQ(status()->panel(), nullptr);
    EXPECT_GE(engine::countLogLines("no atlas frame \"bird"), 1u);
    EXPECT_EQ(h().host().count(shell::config::kActivityClass, "upLoadScore"), 1u);
}

}  // namespace
}  // namespace flight
