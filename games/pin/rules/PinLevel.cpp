/*
 * Sorts a pin circle level's rotation into bands, counts the queue pins a circle has room for and
 * lists the rules a table row breaks. A band is the first pin's rotation, without its sign,
 * divided by the band width; two predicates then pick the slow and the swing bands by period.
 * pinLevelFaults builds its verdict on these helpers, and the functions keep no state.
 */
#include "games/pin/rules/PinLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pin {

bool pinChecksSpeed(int type) {
    return type == 1 || type == 2 || type == 4 || type == 5 || type == 7;
}

bool pinSwings(int type) {
    return type == 2 || type == 5;
}

bool pinFlipsAtShot(int type) {
    return type == 6 || type == 7 || type == 8;
}

bool pinCountsDown(int type) {
    return type == 3 || type == 4 || type == 5 || type == 8;
}

// The sign is dropped, so both senses of rotation share band numbers: at a width of 45, -100 and
// 100 are both in band 2.
int pinBand(float rotation, float width) {
    if (!(width > 0)) return 0;
    return static_cast<int>(std::fabs(rotation) / width);
}

// A partial band at the end counts: a width of 50 gives 7.2, rounded up to 8, so the last band is
// 7.
int pinLastBand(float width) {
    if (!(width > 0)) return 0;
    return static_cast<int>(std::ceil(360.0 / width)) - 1;
}

// Period 4 makes bands 3, 7 and 11 slow. Without the test for band 0, period 1 would take it in.
bool pinIsSlowBand(int band, int period) {
    return band != 0 && period != 0 && (band + 1) % period == 0;
}

bool pinIsSwingBand(int band, int period) {
    return band != 0 && period != 0 && band % period == 0;
}

int pinRoom(const PinLevel& level, float spacing) {
    if (level.count2 <= 0) return static_cast<int>(360.0 / spacing);
    // Start pin i sits i steps on from the landing place: count2 - 1 equal gaps and the rest.
    auto fits = [spacing](double gap) {
        // Both ends of a gap are taken, hence the minus 1: 90 degrees at a spacing of 10 leaves 8
        // places. Three start pins 90 apart give 2 * 8 there and 17 in the remaining 180, 33 in
        // all.
        return std::max(0, static_cast<int>(std::floor(gap / spacing)) - 1);
    };
    const double step = level.rotation;
    const double last = 360.0 - step * (level.count2 - 1);
    return fits(step) * (level.count2 - 1) + fits(last);
}

std::vector<std::string> pinLevelFaults(const PinLevel& level, int number) {
    std::vector<std::string> faults;
    auto fault = [&](const char* what) {
        char text[160];
        std::snprintf(text, sizeof text, "level %d: %s", number, what);
        faults.emplace_back(text);
    };
    if (level.type < 0 || level.type >= kPinTypeCount) fault("type outside 0 .. 8");
    if (level.count1 < 1 || level.count1 > 36) fault("queue pins outside 1 .. 36");
    if (level.count2 < 0 || level.count2 > 25) fault("start pins outside 0 .. 25");
    if (level.direction != 1 && level.direction != -1) fault("direction neither +1 nor -1");
    if (!(level.rotation >= 0 && level.rotation <= 180)) fault("band width outside 0 .. 180");
    if (level.time < 0 || level.time > 25) fault("countdown outside 0 .. 25");
    if (!(level.time1 >= 1.5f && level.time1 <= 10)) fault("turn seconds outside 1.5 .. 10");
    if (!(level.time2 >= 0 && level.time2 <= 15)) fault("slow turn seconds outside 0 .. 15");
    if (level.speed != 0.1f && level.speed != 0.3f) fault("flight seconds neither 0.1 nor 0.3");
    if (level.changeSpeed < 0 || level.changeSpeed > 11) fault("slow period outside 0 .. 11");
    if (level.changeDirection < 0 || level.changeDirection > 8)
        fault("swing period outside 0 .. 8");
    // The rules below calculate with these fields, so they run only on a row whose ranges hold.
    if (!faults.empty()) return faults;

    if (level.count2 > 0 && level.rotation * static_cast<float>(level.count2 - 1) >= 360)
        fault("start pins wrap past a full turn");
    if (level.count1 > pinRoom(level, 10)) fault("no room for every queued pin 10 degrees apart");
    if (pinCountsDown(level.type)) {
        if (level.time < 1) fault("countdown of less than a second");
        if (static_cast<float>(level.time) < level.time1 ||
            static_cast<float>(level.time) < 0.7f * static_cast<float>(level.count1))
            fault("countdown too short for the queue");
    }
    if (pinChecksSpeed(level.type)) {
        if (!(level.rotation > 0)) {
            fault("speed checked without a band width");
            return faults;
        }
        const int last = pinLastBand(level.rotation);
        if (level.changeSpeed < 2 || level.changeSpeed - 1 > last) fault("no slow band");
        if (!(level.time2 > level.time1)) fault("slow band not slower");
        // Checks come every 0.1 s, in which the circle turns 36 / time1 degrees: at 3 s a turn
        // that is 12, so a narrower band could pass unseen.
        if (level.rotation < 36 / std::min(level.time1, level.time2))
            fault("a band can be skipped between two speed checks");
    }
    if (pinSwings(level.type)) {
        const int period = level.changeDirection;
        const int last = pinLastBand(level.rotation);
        if (period < 1 || period > last) {
            fault("no swing band");
        } else {
            // The first pin swings as far as period * width on either side of 0: period 3 at width
            // 50 reaches 150 each way and leaves 60 degrees out.
            if (static_cast<float>(period) * level.rotation < 180)
                fault("the swing leaves part of the rim unreachable");
            for (int band = period; band <= last; band += period)
                if (pinIsSlowBand(band, level.changeSpeed)) fault("a swing band is slow");
        }
    }
    if (pinFlipsAtShot(level.type) && level.time1 < 3) fault("flipping circle turns too fast");
    return faults;
}

}  // namespace pin
