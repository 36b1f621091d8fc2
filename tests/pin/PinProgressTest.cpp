// The bookkeeping around a pin circle game: the level after a win and the score posted, a
// stored level brought into the tables, the title screen's logo and interstitial, and the
// level entry's reading of the typed number.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "games/pin/rules/PinProgress.h"

namespace pin {
namespace {

TEST(PinWinBook, NextLevelHighestLevelAndPostedScore) {
    struct Case {
        int level, max;
        int next, newMax, posted;
    };
    for (const Case c : {Case{7, 7, 8, 8, 7}, Case{5, 12, 6, 12, 5}, Case{299, 299, 300, 300, 299},
                         // The last level wraps the next level, not the score.
                         Case{300, 300, 1, 300, 300},
                         // Damaged stored values are read inside the tables.
                         Case{0, 0, 2, 2, 1}, Case{500, 900, 1, 300, 300}}) {
        const PinWin win = pinWin(c.level, c.max);
        EXPECT_EQ(win.nextLevel, c.next) << c.level;
        EXPECT_EQ(win.maxLevel, c.newMax) << c.level;
        EXPECT_EQ(win.postedScore, c.posted) << c.level;
    }
    EXPECT_EQ(clampPinLevel(-3), 1);
    EXPECT_EQ(clampPinLevel(301), 300);
    EXPECT_EQ(clampPinLevel(42), 42);
}

TEST(PinTitle, LogoAndInterstitialFollowTheLastResult) {
    EXPECT_STREQ(pinLogoFrame(kPinResultLost), "pin_fail.png");
    EXPECT_STREQ(pinLogoFrame(kPinResultWon), "pin_success.png");
    EXPECT_STREQ(pinLogoFrame(kPinResultHome), "pin_logo.png");
    EXPECT_STREQ(pinLogoFrame(kPinResultNone), "pin_logo.png");
    for (int count = 1; count <= 8; ++count) {
        EXPECT_EQ(pinShowsInterstitial(kPinResultWon, count), count % 4 == 0) << count;
        EXPECT_EQ(pinShowsInterstitial(kPinResultLost, count), count % 4 == 0) << count;
        EXPECT_FALSE(pinShowsInterstitial(kPinResultHome, count));
        EXPECT_FALSE(pinShowsInterstitial(kPinResultNone, count));
    }
    EXPECT_FALSE(pinShowsInterstitial(kPinResultWon, 0));
}

TEST(PinEntry, TheTypedNumberIsReadAsAtoiAndOpensOnlyReachedLevels) {
    struct Case {
        const char* text;
        int number;
        bool red;    // with 12 the highest level reached
        bool opens;  // once confirmed
    };
    for (const Case c :
         {Case{"12", 12, false, true}, Case{"13", 13, true, false}, Case{"1", 1, false, true},
          Case{"0", 0, false, false}, Case{"-4", -4, false, false}, Case{"", 0, false, false},
          Case{"7x", 7, false, true}, Case{" 3", 3, false, true},
          Case{"999999999999", INT_MAX, true, false}}) {
        EXPECT_EQ(pinEnteredNumber(c.text), c.number) << c.text;
        EXPECT_EQ(pinEntryTooHigh(c.text, 12), c.red) << c.text;
        EXPECT_EQ(pinEntryOpens(pinEnteredNumber(c.text), 12), c.opens) << c.text;
    }
    // A damaged highest level never opens a level past the tables.
    EXPECT_FALSE(pinEntryOpens(301, 1000));
    EXPECT_TRUE(pinEntryOpens(300, 1000));
}

}  // namespace
}  // namespace pin
