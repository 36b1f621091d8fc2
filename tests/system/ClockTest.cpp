/*
 * Checks the engine's clock in its two modes. A virtual clock starts at a fixed moment and moves
 * by advance() and set(), which makes its dates exact to compare; a system clock follows std::time
 * and is unmoved by both calls. Each test makes its own Clock, so no time carries over between
 * them.
 */
#include "engine/system/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using engine::CalendarDate;
using engine::Clock;

// Compares the fields in one go so that a failure prints the whole date; yearDay is not part of
// it.
testing::AssertionResult sameDate(const CalendarDate& d, int y, int mo, int day, int h, int mi,
                                  int s, int wday) {
    if (d.year == y && d.month == mo && d.day == day && d.hour == h && d.minute == mi &&
        d.second == s && d.weekday == wday)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << d.year << "-" << d.month << "-" << d.day << " " << d.hour << ":" << d.minute << ":"
           << d.second << " weekday " << d.weekday;
}

TEST(Clock, VirtualClockStartsOnNewYearsDayNoonUtc) {
    Clock clock;
    EXPECT_EQ(clock.time(), Clock::kVirtualStart);
    EXPECT_EQ(clock.timeOfDay().microseconds, 0);
    CalendarDate d = clock.localDate();
    // Weekdays count from Sunday as 0, so 4 is a Thursday; yearDay counts from 0 too.
    EXPECT_TRUE(sameDate(d, 2026, 1, 1, 12, 0, 0, 4));
    EXPECT_EQ(d.yearDay, 0);
}

TEST(Clock, FrameTimeAddsUpWithoutDrift) {
    Clock clock;
    // A frame is 16666.67 microseconds. Cutting each one to whole microseconds would lose about
    // 0.144 s over these 216000 frames, so the fraction has to be carried along.
    for (int i = 0; i < 60 * 60 * 60; ++i) clock.advance(1.0 / 60);  // an hour of frames
    engine::TimeOfDay t = clock.timeOfDay();
    EXPECT_EQ(t.seconds, Clock::kVirtualStart + 3600);
    EXPECT_EQ(t.microseconds, 0);

    clock.advance(0.25);
    EXPECT_EQ(clock.timeOfDay().microseconds, 250000);
    clock.advance(-5);  // a clock never runs backwards
    EXPECT_EQ(clock.timeOfDay().microseconds, 250000);
}

TEST(Clock, SetMovesTheCalendar) {
    struct Case {
        int64_t seconds;
        int y, mo, d, h, mi, s, wday;
    };
    // The expected values are UTC, so the virtual clock's local date must not depend on the
    // machine's time zone.
    const Case cases[] = {
        {1861919999, 2028, 12, 31, 23, 59, 59, 0},  // last second of a leap year
        {1835481600, 2028, 3, 1, 0, 0, 0, 3},       // the day after 29 February
        {1835395200, 2028, 2, 29, 0, 0, 0, 2},
        {0, 1970, 1, 1, 0, 0, 0, 4},
    };
    Clock clock;
    for (const Case& c : cases) {
        clock.set(c.seconds);
        EXPECT_TRUE(sameDate(clock.localDate(), c.y, c.mo, c.d, c.h, c.mi, c.s, c.wday))
            << c.seconds;
    }
    // One microsecond more than 999999 has to carry into the seconds and leave 0 behind.
    clock.set(1835308800, 999999);
    clock.advance(1e-6);
    EXPECT_EQ(clock.time(), 1835308801);
    EXPECT_EQ(clock.timeOfDay().microseconds, 0);
}

TEST(Clock, SystemClockFollowsTheMachine) {
    Clock clock(Clock::Mode::System);
    // Read before the clock, so it is a lower bound; the five seconds above it allow for a slow
    // machine.
    int64_t before = std::time(nullptr);
    int64_t now = clock.time();
    EXPECT_GE(now, before);
    EXPECT_LE(now, before + 5);
    clock.set(0);
    clock.advance(1000);
    EXPECT_GE(clock.time(), before);
    EXPECT_LE(clock.time(), before + 5);
    EXPECT_GE(clock.localDate().year, 2024);
}

}  // namespace
