#pragma once
// The wall clock and calendar the games read, in place of `time`, `gettimeofday` and
// `localtime`. Headless runs use a virtual clock that starts at a fixed moment, moves only
// with frame time and reads the calendar in UTC, so dates and seeds repeat from run to run.

#include <cstdint>

namespace engine {

struct TimeOfDay {
    int64_t seconds = 0;       // since the epoch
    int64_t microseconds = 0;  // 0 ... 999999
};

// The broken-down date and time, with the fields of the C library's `tm` in their natural
// ranges (month 1-12, full year).
struct CalendarDate {
    int year = 0;
    int month = 0;    // 1 ... 12
    int day = 0;      // 1 ... 31
    int hour = 0;     // 0 ... 23
    int minute = 0;   // 0 ... 59
    int second = 0;   // 0 ... 60
    int weekday = 0;  // 0 = Sunday
    int yearDay = 0;  // 0 ... 365
};

class Clock {
  public:
    enum class Mode { Virtual, System };

    // 2026-01-01 12:00:00 UTC, where every headless run starts.
    static constexpr int64_t kVirtualStart = 1767268800;

    static Clock& instance();
    static void install(Clock* clock);
    // Uninstalls `clock` if it is the one installed.
    static void uninstall(Clock* clock);

    explicit Clock(Mode mode = Mode::Virtual);

    Mode mode() const { return mode_; }

    int64_t time() const { return timeOfDay().seconds; }
    TimeOfDay timeOfDay() const;
    // Local date: the machine's time zone on the system clock, UTC on the virtual one.
    CalendarDate localDate() const;

    // Moves the virtual clock by a frame's time; the system clock ignores it.
    void advance(double seconds);
    // Sets the virtual clock (tests); the system clock ignores it.
    void set(int64_t seconds, int64_t microseconds = 0);

  private:
    Mode mode_;
    int64_t baseMicros_ = kVirtualStart * 1000000;
    double elapsed_ = 0;  // seconds since the base, summed in double precision
};

// Converts seconds since the epoch into a UTC date.
CalendarDate utcDate(int64_t seconds);

}  // namespace engine
