#include <gtest/gtest.h>

#include "games/mine/rules/MineTouch.h"

namespace mine {
namespace {

TEST(MineTouch, TapLongPressAndDrag) {
    MineTouch touch;
    ASSERT_TRUE(touch.began(5, true, 100, 100));
    EXPECT_FALSE(touch.moved(106, 94));  // within the slop
    EXPECT_EQ(touch.ended(5, true), 5);
    EXPECT_FALSE(touch.timerPending());

    ASSERT_TRUE(touch.began(5, true, 100, 100));
    EXPECT_EQ(touch.timerFired(), 5);
    EXPECT_EQ(touch.timerFired(), -1);    // one shot
    EXPECT_EQ(touch.ended(5, true), -1);  // a long press is not also a tap

    ASSERT_TRUE(touch.began(5, true, 100, 100));
    EXPECT_TRUE(touch.moved(100, 107));  // a drag cancels the timer
    EXPECT_FALSE(touch.moved(100, 120));
    EXPECT_EQ(touch.timerFired(), -1);
    EXPECT_EQ(touch.ended(5, true), -1);
}

TEST(MineTouch, NoLateLongPressOrForeignTap) {
    MineTouch touch;
    // Began outside the band or off the board: no timer, no tap.
    EXPECT_FALSE(touch.began(5, false, 100, 100));
    EXPECT_EQ(touch.ended(5, true), -1);
    EXPECT_FALSE(touch.began(-1, true, 100, 100));
    EXPECT_EQ(touch.ended(-1, true), -1);

    // Drifted a few units onto the next cell, or lifted in the band's margin: no tap, and
    // the timer is disarmed, so no long press follows after the finger is up.
    ASSERT_TRUE(touch.began(5, true, 100, 100));
    EXPECT_EQ(touch.ended(6, true), -1);
    EXPECT_FALSE(touch.timerPending());
    EXPECT_EQ(touch.timerFired(), -1);
    ASSERT_TRUE(touch.began(5, true, 100, 100));
    EXPECT_EQ(touch.ended(5, false), -1);
    EXPECT_EQ(touch.timerFired(), -1);

    // A cancelled touch leaves nothing behind for the next one.
    ASSERT_TRUE(touch.began(5, true, 100, 100));
    touch.timerFired();
    touch.cancelled();
    ASSERT_TRUE(touch.began(7, true, 0, 0));
    EXPECT_EQ(touch.ended(7, true), 7);
}

}  // namespace
}  // namespace mine
