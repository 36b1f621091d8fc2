/*
 * Supplies time and calendar dates from the machine or from a simulated clock that moves only when
 * told to. Callers reach the installed instance, and `time`, `timeOfDay` and `localDate` all rest
 * on one reading of seconds and microseconds. The simulated reading is a base in whole
 * microseconds plus the seconds added by `advance`.
 */
#include "engine/system/Clock.h"

#include <sys/time.h>

#include <cmath>
#include <ctime>

#include "engine/base/Log.h"

namespace engine {
namespace {
Clock* installed = nullptr;

CalendarDate fromTm(const std::tm& t) {
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
            t.tm_min,         t.tm_sec,     t.tm_wday, t.tm_yday};
}

int64_t floorDiv(int64_t a, int64_t b) {
    // Division truncates towards zero, so one is taken off when a remainder is left and the signs
    // differ: -1 / 1000000 gives 0, floored to -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
}  // namespace

Clock& Clock::instance() {
    if (!installed) {
        static Clock fallback;
        logOnce(LogLevel::Warn, "engine", "clock-fallback",
                "clock read with no engine running; using a virtual clock");
        return fallback;
    }
    return *installed;
}

void Clock::install(Clock* clock) {
    installed = clock;
}

void Clock::uninstall(Clock* clock) {
    if (installed == clock) installed = nullptr;
}

Clock::Clock(Mode mode) : mode_(mode) {}

TimeOfDay Clock::timeOfDay() const {
    if (mode_ == Mode::System) {
        timeval now{};
        gettimeofday(&now, nullptr);
        return {now.tv_sec, now.tv_usec};
    }
    int64_t micros = baseMicros_ + std::llround(elapsed_ * 1e6);
    // Flooring keeps the microseconds in 0 ... 999999 before the epoch too: -1 micros becomes
    // second -1 and 999999.
    return {floorDiv(micros, 1000000), micros - floorDiv(micros, 1000000) * 1000000};
}

CalendarDate Clock::localDate() const {
    int64_t seconds = time();
    if (mode_ == Mode::Virtual) return utcDate(seconds);
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return utcDate(seconds);
    return fromTm(local);
}

void Clock::advance(double seconds) {
    if (mode_ == Mode::Virtual && seconds > 0) elapsed_ += seconds;
}

void Clock::set(int64_t seconds, int64_t microseconds) {
    if (mode_ != Mode::Virtual) return;
    baseMicros_ = seconds * 1000000 + microseconds;
    // Elapsed time counts from the base, so a new base restarts it.
    elapsed_ = 0;
}

CalendarDate utcDate(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    return fromTm(utc);
}

}  // namespace engine
