// The star-popping screens, headless: built on the generated resources from a kept board in
// the model, driven by injected touches and 1/60-s frames, read back from the node tree, the
// model, the sounds and the host.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/ScreenRunner.h"
#include "engine/host/RecordingHost.h"
#include "engine/input/TouchListener.h"
#include "engine/text/TextLabel.h"
#include "games/pop/PopGame.h"
#include "games/pop/PopHint.h"
#include "games/pop/PopOver.h"
#include "games/pop/PopPause.h"
#include "games/pop/PopTarget.h"
#include "games/pop/PopUi.h"
#include "games/pop/rules/PopProgress.h"
#include "shell/AdUser.h"
#include "shell/AppLauncher.h"
#include "shell/MainScene.h"
#include "shell/ShellConfig.h"
#include "shell/catalog/GameCatalog.h"
#include "tests/pop/PopTestBoards.h"
#include "tests/shell/ShellRun.h"

namespace pop {
namespace {

// Window sizes in pixels. The constructor pairs the tall one with shell::kDesignSize and the short
// one with shell::kShortDesignSize; a mixed pair would test a layout that neither setting
// describes.
constexpr engine::Size kPhone{1080, 2340};
constexpr engine::Size kShort{1080, 1920};
// Past the start banner (0.25 s in, 1 s held) and a little more.
constexpr double kBannerTime = 1.4;
// Long enough for any group of a test board to pop, fall and shift.
constexpr double kMoveTime = 1.2;
// The end banner in, every leftover, the banner out.
constexpr double kStageEndTime = 9.0;

// Fixture for the tests of the play, pause, hint and result screens. gtest builds a new one for
// each test, so a test starts from the model as the constructor leaves it, puts its board there
// with start(), then drives taps and time through the harness. Nothing moves between frames: an
// effect that takes time shows after h().step() or h().advance().
class PopScreens : public ::testing::Test {
  protected:
    explicit PopScreens(bool shortScreen = false) : run_(shortScreen ? kShort : kPhone) {
        const engine::Size design = shortScreen ? shell::kShortDesignSize : shell::kDesignSize;
        engine::ScreenRunner::instance().setDesignResolution(design.width, design.height);
        // English is chosen because several tests compare whole texts such as "4 stars 80 pts" or
        // "Stage 3 failed".
        run_.files().setSearchFolders(shell::resourceFolders("en.lproj"));
        model().loadFile();
        // Set after loadFile(), so that loaded settings cannot replace the values the tests count
        // on. Sound has to be on for played() to find any effects.
        model().isShortScreen = shortScreen;
        model().sound = true;
        shell::installGameCatalog();
        shell::AdUser::listenForRewards();
    }

    engine::Harness& h() { return run_.harness(); }
    shell::GameModel& model() { return run_.model(); }

    // The stage screen on `board` kept in the model, past its start banner.
    PopTarget* start(const PopBoard& board, int stage = 1, int score = 0, int coins = 30) {
        // The flag and the kept board go in before the scene is created: with them the screen
        // resumes this board instead of dealing a new one.
        model().isPopContinue = true;
        const PopStoredBoard stored = board.toStored();
        // popBoard is a plain array of kPopCellCount cells in the order of toStored();
        // storedBoard() reads it back in the same form.
        std::copy(stored.begin(), stored.end(), model().popBoard);
        model().popTargetLevel = stage;
        model().popTargetScore = score;
        model().popCoins = coins;
        h().runScreen(PopTarget::createScene());
        h().step();
        // Without this wait the first tap of a test would fall into the start banner.
        h().advance(kBannerTime);
        return game();
    }
    // Null when another screen is running, so callers assert before use. After a stage change or a
    // replay it returns a different object, and a pointer taken earlier then serves for
    // comparison, not for reading.
    PopTarget* game() { return dynamic_cast<PopTarget*>(h().runningScreen()); }

    // The point is worked out from the cell, not from a picture, so a tap can also be aimed while
    // the stars are falling or where none is left.
    void tapCell(PopGame* g, int row, int column) {
        h().touches().tap(g->cellPosition(row, column));
    }
    void tapFrame(const char* frame) {
        // The button is found by the picture it shows now, so one that changes its picture when
        // tapped must be looked up under its new frame name.
        engine::Node* node = h().findByFrameName(frame);
        // A fatal failure here returns from this helper, not from the test: the test is marked
        // failed but runs on with its next line.
        ASSERT_NE(node, nullptr) << frame;
        h().touches().tap(h().worldBox(node).center());
    }
    // Counts from the start of the test, as no test clears the sound record. The comparison adds 0
    // or 1 for each call.
    size_t played(const std::string& file) {
        size_t n = 0;
        for (const engine::AudioCall& call : h().sounds().plays()) n += call.file == file;
        return n;
    }
    // Counts since the last clearCalls(). Tests that care about one action clear the record just
    // before it, so that calls made while the screen opened are left out.
    size_t hostCalls(const char* method) {
        size_t n = 0;
        for (const engine::HostCall& call : h().host().calls()) n += call.method == method;
        return n;
    }
    PopStoredBoard storedBoard() {
        PopStoredBoard stored;
        std::copy(model().popBoard, model().popBoard + kPopCellCount, stored.begin());
        return stored;
    }

    // Every star on the board has its picture of its colour resting on its cell, and no
    // picture is left on an empty cell.
    void expectPicturesMatch(PopGame* g) {
        const PopBoard& board = g->stage().board();
        // The loop below sees a picture only through its cell. Comparing the totals also catches
        // an extra picture that no cell leads to.
        EXPECT_EQ(g->stars().size(), size_t(board.starCount()));
        for (int r = 0; r < kPopRows; ++r) {
            for (int c = 0; c < kPopColumns; ++c) {
                // On a failure this prints the cell and the whole board, which the bare values
                // would not reveal.
                SCOPED_TRACE(testing::Message() << "cell " << PopCell({r, c}) << board);
                PopSprite* star = g->starAt(r, c);
                if (board.at(r, c) == 0) {
                    EXPECT_EQ(star, nullptr);
                    continue;
                }
                // Ends the check at the first missing picture, since the lines below read through
                // the pointer.
                ASSERT_NE(star, nullptr);
                EXPECT_EQ(star->type, board.at(r, c));
                EXPECT_EQ(star->row, r);
                EXPECT_EQ(star->column, c);
                // Exact equality, so this check belongs where the stars have come to rest; in the
                // middle of a fall it would fail.
                EXPECT_EQ(star->position(), g->cellPosition(r, c));
                EXPECT_TRUE(star->isShownWithAncestors());
            }
        }
    }

    // Built in the constructor's initialiser list, because the constructor body already reaches it
    // through h() and model().
    shelltest::ShellRun run_;
};

// A group of four on the left of a chequer of two other colours, and a pair on the right.
PopBoard groupBoard() {
    // The last string is row 0, so the group of 1s is (0,0), (0,1), (1,1) and (1,2), while the 2
    // at (1,0) touches no other 2. The pair of 2s at (0,8) and (0,9) is still there after the
    // group pops, which leaves a move and keeps the stage from ending.
    return popBoardOf({
        "3434343434",  //
        "4343434343",  //
        "3434343434",  //
        "4343434343",  //
        "3434343434",  //
        "4343434343",  //
        "3434343434",  //
        "4343434343",  //
        "2114343434",  //
        "1143434322",  //
    });
}

// --- Popping ----------------------------------------------------------------------------------

TEST_F(PopScreens, AGroupPopsStarByStarThenFallsAndKeepsBoardAndScoreTogether) {
    PopTarget* g = start(groupBoard());
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->inputOn());
    expectPicturesMatch(g);

    tapCell(g, 0, 1);
    EXPECT_FALSE(g->inputOn());  // from the moment the group is found
    h().advance(0.1);
    const size_t midway = g->stars().size();
    // Together the two bounds allow 97 to 99 stars: at least one of the four has gone after 0.1 s,
    // but not yet the whole group.
    EXPECT_LT(midway, 100u);
    EXPECT_GT(midway, 96u);  // one star every 0.06 s
    // The kept score moves with the board, at the end of the move only.
    EXPECT_EQ(model().popTargetScore, 0);

    h().advance(kMoveTime);
    EXPECT_TRUE(g->inputOn());
    // Four stars give 80 where a pair gives 20, so the points grow faster than the number of
    // stars.
    EXPECT_EQ(g->stage().score(), 80);
    EXPECT_EQ(g->scoreText()->text(), "80");
    EXPECT_EQ(g->infoText()->text(), "4 stars 80 pts");
    EXPECT_EQ(model().popTargetScore, 80);
    // The rules' board and the kept one must agree after a move, or leaving now and resuming later
    // would bring back another position.
    EXPECT_EQ(storedBoard(), g->stage().board().toStored());
    EXPECT_TRUE(model().isPopContinue);
    // One sound for each star popped, but a single one for the fall of everything above them.
    EXPECT_EQ(played("pop_dispel.mp3"), 4u);
    EXPECT_EQ(played("pop_drop.mp3"), 1u);
    expectPicturesMatch(g);
}

TEST_F(PopScreens, ALoneStarDoesNothing) {
    PopTarget* g = start(groupBoard());
    ASSERT_NE(g, nullptr);
    // A copy, not a reference, so the comparison below covers the whole state of the stage before
    // and after the tap.
    const PopStage before = g->stage();
    // Row 5 lies in the chequer of 3s and 4s, where no neighbour has the same colour.
    tapCell(g, 5, 5);
    h().advance(0.5);
    EXPECT_EQ(g->stage(), before);
    EXPECT_TRUE(g->inputOn());
    EXPECT_EQ(played("pop_dispel.mp3"), 0u);
    // A single blank is what the line shows before any move has written to it.
    EXPECT_EQ(g->infoText()->text(), " ");
}

TEST_F(PopScreens, EmptyColumnsCloseToTheLeftAndThePicturesFollow) {
    // Columns 0 and 1 are one group; once it pops the two empty columns close in two shifts,
    // and the stars above the hole in column 2 fall first.
    PopTarget* g = start(popBoardOf({
        "..5.......",  //
        "..4.3.....",  //
        "112.53....",  //
        "113435....",  //
    }));
    ASSERT_NE(g, nullptr);
    // The group is (0,0), (0,1), (1,0) and (1,1), all that columns 0 and 1 hold. Old columns 2 to
    // 5 end in columns 0 to 3 with their heights of 4, 1, 3 and 2 unchanged.
    tapCell(g, 0, 0);
    h().advance(kMoveTime);
    EXPECT_EQ(g->stage().board(), popBoardOf({
                                      "5.........",  //
                                      "4.3.......",  //
                                      "2.53......",  //
                                      "3435......",  //
                                  }))
        << g->stage().board();
    // The remaining board has no pair, so its stage is over as well. The pictures are compared
    // now, while the leftover stars still stand.
    expectPicturesMatch(g);
}

TEST_F(PopScreens, ATouchOnTheEdgeBetweenTwoStarsPopsOneGroup) {
    // A pair of 1 beside a pair of 2; the pictures of neighbours share their edge.
    PopTarget* g = start(popBoardOf({"3434343434", "1122434343"}));
    ASSERT_NE(g, nullptr);
    const engine::Rect left = h().worldBox(g->starAt(0, 1));
    const engine::Rect right = h().worldBox(g->starAt(0, 2));
    const engine::Vec2 edge{left.maxX(), left.midY()};
    // Makes sure the point really lies on both pictures. With a gap between them the tap would hit
    // one star at most and the test would prove nothing.
    ASSERT_TRUE(left.contains(edge) && right.contains(edge));
    h().touches().tap(edge);
    h().advance(kMoveTime);
    // One group of two, not both pairs as one group of four (80).
    EXPECT_EQ(g->stage().score(), 20);
    // The 1s went, the stars above them fell, and the 2s are still there.
    EXPECT_EQ(g->stage().board().at(0, 0), 3);
    EXPECT_EQ(g->stage().board().at(0, 2), 2);
    EXPECT_EQ(g->stage().board().at(0, 3), 2);
    expectPicturesMatch(g);
}

// --- Items ----------------------------------------------------------------------------------

TEST_F(PopScreens, ABombTurnsTheInputOffUntilItsStarsHaveSettled) {
    PopTarget* g = start(groupBoard(), 1, 100, 30);
    ASSERT_NE(g, nullptr);
    tapFrame("btn_bomb_n.png");
    EXPECT_EQ(g->stage().mode(), PopItemMode::BombArmed);
    EXPECT_EQ(g->infoText()->text(), popString("pop_bomb"));
    EXPECT_EQ(g->shownCoins(), 30);  // arming spends nothing

    tapCell(g, 5, 5);
    EXPECT_FALSE(g->inputOn());
    EXPECT_EQ(played("pop_clear.mp3"), 1u);
    // Nine of the hundred stars go at once with the tap, not one after another as a popped group
    // does.
    EXPECT_EQ(g->stars().size(), 91u);
    // A tap during the fall starts nothing.
    tapCell(g, 0, 0);
    // (0,0) belongs to the group of four, so with the input on this tap would have started a pop.
    EXPECT_FALSE(g->popping());
    h().advance(kMoveTime);
    EXPECT_TRUE(g->inputOn());
    // Still the 100 points the test began with: bombed stars earn nothing. The bomb costs 3 coins,
    // 30 to 27, paid when it is used.
    EXPECT_EQ(g->stage().score(), 100);
    EXPECT_EQ(model().popCoins, 27);
    EXPECT_EQ(g->shownCoins(), 27);
    EXPECT_EQ(g->coinsText()->text(), "27");
    EXPECT_EQ(g->infoText()->text(), popString("pop_bomb_cost"));
    EXPECT_EQ(storedBoard(), g->stage().board().toStored());
    expectPicturesMatch(g);
}

TEST_F(PopScreens, ItemsWithoutEnoughCoinsAskForAnAd) {
    struct Case {
        const char* button;
        int coins;
        bool asks;
    };
    // Each item is tried with one coin too few and with its exact price: 3 for the bomb, 2 for the
    // paint.
    for (const Case& c : std::vector<Case>{{"btn_bomb_n.png", 2, true},
                                           {"btn_bomb_n.png", 3, false},
                                           {"btn_paint_n.png", 1, true},
                                           {"btn_paint_n.png", 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.button << " with " << c.coins);
        PopTarget* g = start(groupBoard(), 1, 0, c.coins);
        ASSERT_NE(g, nullptr);
        h().host().clearCalls();
        tapFrame(c.button);
        EXPECT_EQ(hostCalls("showRewarded"), c.asks ? 1u : 0u);
        // Asking for an ad and arming the item exclude each other. The coins stay the same in both
        // cases, since arming is free and no ad has been watched yet.
        EXPECT_EQ(g->stage().mode() == PopItemMode::None, c.asks);
        EXPECT_EQ(model().popCoins, c.coins);
    }
}

TEST_F(PopScreens, PaintOpensThePanelAndTheBackButtonSpendsNothing) {
    // Two coins are exactly one paint, so the second half of the test works only if going back
    // really cost nothing.
    PopTarget* g = start(groupBoard(), 1, 0, 2);
    ASSERT_NE(g, nullptr);
    tapFrame("btn_paint_n.png");
    tapCell(g, 5, 5);
    ASSERT_NE(g->paintPanel(), nullptr);
    EXPECT_FALSE(g->inputOn());
    EXPECT_EQ(g->stage().mode(), PopItemMode::PaintPanel);
    tapFrame("btn_back_n.png");
    EXPECT_EQ(g->paintPanel(), nullptr);
    EXPECT_TRUE(g->inputOn());
    EXPECT_EQ(g->stage().board(), groupBoard());
    EXPECT_EQ(model().popCoins, 2);
    EXPECT_FLOAT_EQ(g->starAt(5, 5)->scale(), PopSprite::restingScale());

    // Then a colour for the last two coins: the star and the kept board change together.
    tapFrame("btn_paint_n.png");
    tapCell(g, 5, 5);
    ASSERT_NE(g->paintPanel(), nullptr);
    // The tags of the panel's colours count from 0, so tag 4 is colour 5.
    engine::Node* fifth = h().findByTag(4, g->paintPanel());
    ASSERT_NE(fifth, nullptr);
    h().touches().tap(h().worldBox(fifth).center());
    EXPECT_EQ(g->paintPanel(), nullptr);
    EXPECT_EQ(g->stage().board().at(5, 5), 5);
    EXPECT_EQ(g->starAt(5, 5)->type, 5);
    EXPECT_EQ(model().popCoins, 0);
    EXPECT_EQ(g->coinsText()->text(), "0");
    EXPECT_EQ(storedBoard(), g->stage().board().toStored());
    EXPECT_TRUE(g->inputOn());
}

TEST_F(PopScreens, APaintThatLeavesNoPairEndsTheStage) {
    // 1 2 over 1 1: painting the bottom-left star 3 leaves no pair; 4 stars left give 1680,
    // which passes stage 1.
    PopTarget* g = start(popBoardOf({"12", "11"}), 1, 0, 10);
    ASSERT_NE(g, nullptr);
    tapFrame("btn_paint_n.png");
    tapCell(g, 0, 0);
    engine::Node* third = h().findByTag(2, g->paintPanel());
    ASSERT_NE(third, nullptr);
    h().touches().tap(h().worldBox(third).center());
    EXPECT_TRUE(g->ending());
    EXPECT_FALSE(g->inputOn());
    // The kept game is given up as soon as the stage ends, before the end banner and the bonus
    // have run.
    EXPECT_FALSE(model().isPopContinue);
    h().advance(kStageEndTime);
    PopTarget* next = game();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, g);
    EXPECT_EQ(next->stage().stage(), 2);
    EXPECT_EQ(model().popTargetLevel, 2);
    // The stage began at 0, so the score carried over is the bonus alone: 1680 for four stars
    // left. The paint took 2 of the 10 coins.
    EXPECT_EQ(model().popTargetScore, popBonus(4));
    EXPECT_EQ(model().popCoins, 8);
}

TEST_F(PopScreens, TheStoreAsksForAnAdAndAWatchedAdAddsTwentyCoins) {
    PopTarget* g = start(groupBoard(), 1, 0, 1);
    ASSERT_NE(g, nullptr);
    tapFrame("btn_store_n.png");
    PopHint* store = h().find<PopHint>();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->kind(), kPopModeStore);
    EXPECT_FALSE(g->inputOn());
    h().touches().tap(h().worldBox(h().findByText(popString("tile_get"))).center());
    EXPECT_EQ(hostCalls("showRewarded"), 1u);
    EXPECT_EQ(h().find<PopHint>(), nullptr);
    // The overlay closes and the input returns when the ad is asked for, without waiting for the
    // reward.
    EXPECT_TRUE(g->inputOn());
    h().deliverReward();
    h().step();
    EXPECT_EQ(model().popCoins, 21);
    EXPECT_EQ(g->shownCoins(), 21);
    EXPECT_EQ(g->coinsText()->text(), "21");
    // The model, the screen and the rules each report a coin count. All three must take in the
    // reward, or a later purchase would be judged by an old sum.
    EXPECT_EQ(g->stage().coins(), 21);
}

TEST_F(PopScreens, ARewardAfterThePlayScreenIsGoneChangesTheModelOnly) {
    PopTarget* g = start(groupBoard(), 1, 0, 30);
    ASSERT_NE(g, nullptr);
    tapFrame("btn_pause_n.png");
    ASSERT_NE(h().find<PopPause>(), nullptr);
    EXPECT_FALSE(g->inputOn());
    const int returns = model().returnCount;
    tapFrame("btn_exit_n.png");
    h().step(2);
    ASSERT_NE(dynamic_cast<shell::MainScene*>(h().runningScreen()), nullptr);
    EXPECT_EQ(model().returnCount, returns + 1);
    // The play screen has been replaced, so from here the test reads the model and no longer g.
    // The 30 coins become 50 without it.
    h().deliverReward();
    h().step(2);
    EXPECT_EQ(model().popCoins, 50);
    // The game waits as it was left.
    EXPECT_TRUE(model().isPopContinue);
    EXPECT_EQ(storedBoard(), groupBoard().toStored());
}

// --- Pause ----------------------------------------------------------------------------------

TEST_F(PopScreens, PauseResumesWithTheItemStillArmedOrStartsANewGame) {
    PopTarget* g = start(groupBoard(), 3, 4000, 30);
    ASSERT_NE(g, nullptr);
    tapFrame("btn_bomb_n.png");
    tapFrame("btn_pause_n.png");
    tapFrame("btn_continue_n.png");
    EXPECT_EQ(h().find<PopPause>(), nullptr);
    EXPECT_TRUE(g->inputOn());
    EXPECT_EQ(g->stage().mode(), PopItemMode::BombArmed);

    // The sound switch silences the next click.
    tapFrame("btn_pause_n.png");
    tapFrame("btn_sound_n.png");
    EXPECT_FALSE(model().sound);
    EXPECT_NE(h().findByFrameName("btn_sound_c.png"), nullptr);

    h().host().clearCalls();
    tapFrame("btn_replay_n.png");
    // Time for the change of screen; game() is asked again afterwards because the replay builds a
    // new PopTarget.
    h().advance(0.6);
    PopTarget* fresh = game();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, g);
    EXPECT_EQ(fresh->stage().stage(), 1);
    EXPECT_EQ(fresh->stage().score(), 0);
    EXPECT_EQ(fresh->startDelay(), PopTarget::kStartDelay);
    EXPECT_EQ(hostCalls("showInters"), 1u);
    // A newly dealt board, not the one left in the model, and it is kept at once, before the first
    // move.
    EXPECT_NE(fresh->stage().board(), groupBoard());
    EXPECT_EQ(storedBoard(), fresh->stage().board().toStored());
}

// --- Stage end ------------------------------------------------------------------------------

TEST_F(PopScreens, PassingAnEvenStageAsksForAnInterstitialAndOpensTheNext) {
    struct Case {
        int stage;
        size_t interstitials;
    };
    // Stages 2 and 3 differ here in being even and odd: the first asks for one interstitial, the
    // second for none.
    for (const Case& c : std::vector<Case>{{2, 1}, {3, 0}}) {
        SCOPED_TRACE(c.stage);
        // The last pair leaves no star: 20 points and the full bonus reach the target.
        PopTarget* g = start(popBoardOf({"11"}), c.stage, popTarget(c.stage) - 2020, 30);
        ASSERT_NE(g, nullptr);
        h().host().clearCalls();
        tapCell(g, 0, 0);
        h().advance(kMoveTime + kStageEndTime);
        PopTarget* next = game();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->stage().stage(), c.stage + 1);
        // The stage begins 2020 below its target; 20 for the pair and 2000 for an empty board land
        // exactly on it. Reaching the target is therefore enough, without passing it.
        EXPECT_EQ(next->stage().score(), popTarget(c.stage));
        EXPECT_EQ(model().popTempTargetScore, popTarget(c.stage));
        EXPECT_EQ(hostCalls("showInters"), c.interstitials);
        EXPECT_TRUE(model().isPopContinue);
    }
}

TEST_F(PopScreens, AKeptBoardWithoutMovesFailsItsStageAtOnceAndOffersThePaidRetry) {
    PopTarget* g = start(popChequerBoard(), 3, 2600, 4);
    ASSERT_NE(g, nullptr);
    // The score at which the stage was entered. The paid retry below goes back to it, so it has to
    // be in place before the tick is tapped.
    model().popTempTargetScore = 2600;
    EXPECT_TRUE(g->ending());
    EXPECT_FALSE(g->inputOn());
    h().advance(kStageEndTime);
    PopHint* failed = h().find<PopHint>();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->kind(), kPopModeFailed);
    EXPECT_NE(h().findByText("Stage 3 failed"), nullptr);
    // The model is already set back to a new game at stage 1, while the failed score is kept apart
    // for the overlay's two ways out.
    EXPECT_EQ(model().popTargetLevel, 1);
    EXPECT_EQ(model().popTargetScore, 0);
    EXPECT_EQ(model().popFailedScore, 2600);

    // Four coins: the tick asks for an ad and the overlay stays.
    tapFrame("btn_tick_n.png");
    EXPECT_EQ(hostCalls("showRewarded"), 1u);
    EXPECT_NE(h().find<PopHint>(), nullptr);
    h().deliverReward();
    h().step();
    // The retry costs 5 coins. With 4 the player was one short; the ad makes 24, and the second
    // tick leaves 19.
    EXPECT_EQ(model().popCoins, 24);

    tapFrame("btn_tick_n.png");
    h().advance(0.6);
    PopTarget* retried = game();
    ASSERT_NE(retried, nullptr);
    EXPECT_NE(retried, g);
    EXPECT_EQ(retried->stage().stage(), 3);
    EXPECT_EQ(retried->stage().score(), 2600);
    EXPECT_EQ(model().popCoins, 19);
    EXPECT_EQ(retried->startDelay(), PopTarget::kStartDelay);
}

TEST_F(PopScreens, GivingUpShowsTheResultAndPostsTheFailedScore) {
    // The returned screen is not needed: the board has no move, so the stage fails without a tap.
    start(popChequerBoard(), 2, 1500, 30);
    h().advance(kStageEndTime);
    ASSERT_NE(h().find<PopHint>(), nullptr);
    tapFrame("btn_close_n.png");
    h().advance(0.6);
    PopOver* over = dynamic_cast<PopOver*>(h().runningScreen());
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->scoreText()->text(), "1500");
    EXPECT_EQ(over->stageText()->text(), "Stage 2");
    const auto& calls = h().host().calls();
    const auto post = std::find_if(calls.begin(), calls.end(), [](const engine::HostCall& call) {
        return call.method == "upLoadScore";
    });
    // Fatal, because the next check reads through the iterator, which must not be done at the end
    // of the list.
    ASSERT_NE(post, calls.end());
    EXPECT_EQ(post->args,
              (std::vector<engine::HostArg>{1500, std::string(shell::config::kLeaderboardPop)}));
    EXPECT_FALSE(model().isPopStageFailed);

    // Back to the list leaves the return count alone; replay starts stage 1 after the wait.
    const int returns = model().returnCount;
    tapFrame("btn_replay_n.png");
    h().advance(0.6);
    PopTarget* fresh = game();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->stage().stage(), 1);
    EXPECT_EQ(fresh->stage().score(), 0);
    EXPECT_EQ(model().returnCount, returns);
}

// --- Layout ---------------------------------------------------------------------------------

class PopLayoutTest : public PopScreens, public ::testing::WithParamInterface<bool> {
  protected:
    // GetParam() is static and gtest sets its value before building the fixture, so it can be used
    // here although the WithParamInterface base is constructed after PopScreens.
    PopLayoutTest() : PopScreens(GetParam()) {}
};

// Neighbouring stars touch, the board is centred on the screen and stays below the header.
TEST_P(PopLayoutTest, StarsTouchAndTheBoardIsCentredBelowTheHeader) {
    // A full board is needed so that both corner stars, (0,0) and (9,9), exist. The chequer has no
    // move and its stage is already ending, but its stars still stand when they are measured.
    PopTarget* g = start(popChequerBoard());
    ASSERT_NE(g, nullptr);
    const engine::Size visible = engine::ScreenRunner::instance().visibleSize();
    const engine::Rect first = h().worldBox(g->starAt(0, 0));
    const engine::Rect right = h().worldBox(g->starAt(0, 1));
    const engine::Rect above = h().worldBox(g->starAt(1, 0));
    const engine::Rect last = h().worldBox(g->starAt(9, 9));
    EXPECT_NEAR(first.maxX(), right.minX(), 0.01);
    EXPECT_NEAR(first.maxY(), above.minY(), 0.01);
    // Equal margins left and right mean that the board is centred; the next line adds that it does
    // not reach past the screen's edge.
    EXPECT_NEAR(first.minX(), visible.width - last.maxX(), 0.01);
    EXPECT_GE(first.minX(), 0);
    const engine::Rect pause = h().worldBox(h().findByFrameName("btn_pause_n.png"));
    // y grows upwards, so the top edge of row 9 must lie under the lower edge of the pause button.
    EXPECT_LT(last.maxY(), pause.minY());
    EXPECT_LT(h().worldBox(h().findByFrameName("btn_store_n.png")).maxY(), visible.height);
}

// Runs the layout test once for each screen size; the name generator ends the test names in Long
// for false and Short for true, instead of an index.
INSTANTIATE_TEST_SUITE_P(Screens, PopLayoutTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Short" : "Long"; });

}  // namespace
}  // namespace pop
