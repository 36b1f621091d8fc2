#include "games/slide/rules/SlideClock.h"

#include <algorithm>
#include <cstdio>

namespace slide {

void SlideClock::reset() {
    elapsed_ = 0;
    running_ = true;
}

void SlideClock::tick() {
    if (running_) ++elapsed_;
}

std::string SlideClock::text() const {
    return formatClock(elapsed_);
}

std::string formatClock(int seconds) {
    seconds = std::max(seconds, 0);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2d:%.2d", seconds / 60, seconds % 60);
    return buffer;
}

int bestTimeAfterWin(int best, int elapsed) {
    // A board solved within the first second still took time; it counts as one second.
    const int time = std::max(elapsed, 1);
    if (best <= 0 || best > time) return time;
    return best;
}

}  // namespace slide
