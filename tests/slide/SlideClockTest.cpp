#include <gtest/gtest.h>

#include "games/slide/rules/SlideClock.h"
#include "games/slide/rules/SlidePlay.h"
#include "tests/slide/SlideTestRandom.h"

namespace slide {
namespace {

TEST(SlideClock, FormatsMinutesAndSeconds) {
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "00:00"}, {59, "00:59"}, {60, "01:00"}, {3599, "59:59"}, {6000, "100:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(formatClock(seconds), text) << seconds;
}

TEST(SlideClock, StartsFromZeroAndStopsForGood) {
    SlideClock clock;
    clock.tick();
    clock.tick();
    clock.reset();
    EXPECT_EQ(clock.elapsed(), 0);
    EXPECT_TRUE(clock.isRunning());
    clock.tick();
    EXPECT_EQ(clock.text(), "00:01");
    clock.stop();
    clock.tick();
    EXPECT_EQ(clock.elapsed(), 1);
}

TEST(SlideBestTime, KeepsTheLowestAndNeverStoresNone) {
    struct Case {
        int best, elapsed, expected;
    };
    const std::vector<Case> cases = {
        {0, 42, 42},   // first win at this size
        {30, 42, 30},  // a slower win keeps the old best
        {42, 42, 42},  // an equal time leaves it
        {50, 42, 42},  // a faster one replaces it
        {0, 0, 1},     // solved within the first second: not 0, which means none
        {-7, 42, 42},  // a damaged stored best counts as none
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bestTimeAfterWin(c.best, c.elapsed), c.expected)
            << "best " << c.best << " elapsed " << c.elapsed;
    }
}

TEST(SlidePlay, EverySetUpStartsTheClockFromZero) {
    SlidePlay play(4, seededRandom(3));
    EXPECT_EQ(play.clock().elapsed(), 0);
    EXPECT_TRUE(play.clock().isRunning());
    EXPECT_FALSE(play.isWon());
    EXPECT_FALSE(play.board().isSolved());
}

TEST(SlidePlay, TheWinningTouchStopsTheClockAndLaterTapsDoNothing) {
    SlideBoard board(3);
    board.tap(Cell{2, 1});  // one slide away from solved
    SlidePlay play(board);
    play.tick();
    play.tick();
    // A diagonal tap moves nothing, and the end of that touch does not win.
    EXPECT_FALSE(play.tap(Cell{1, 2}));
    EXPECT_FALSE(play.finishTouch());
    ASSERT_TRUE(play.tap(Cell{2, 2}));
    EXPECT_TRUE(play.finishTouch());
    EXPECT_TRUE(play.isWon());
    EXPECT_FALSE(play.clock().isRunning());
    play.tick();
    EXPECT_EQ(play.clock().elapsed(), 2);
    EXPECT_FALSE(play.tap(Cell{2, 1}));
    EXPECT_TRUE(play.board().isSolved());
    EXPECT_FALSE(play.finishTouch());  // the win is reported once
}

}  // namespace
}  // namespace slide
