#pragma once
// The game clock in whole seconds and the best time per board size.

#include <string>

namespace slide {

class SlideClock {
  public:
    // Every set-up starts the clock from 0, running.
    void reset();
    // One second passed; a stopped clock stays where it is.
    void tick();
    void stop() { running_ = false; }
    int elapsed() const { return elapsed_; }
    bool isRunning() const { return running_; }
    std::string text() const;

  private:
    int elapsed_ = 0;
    bool running_ = true;
};

// "mm:ss" with at least two digits each: 00:59, 01:00, 100:00.
std::string formatClock(int seconds);

// The best time after a win in `elapsed` seconds. A best of 0 means none yet; an equal or
// slower time keeps the old best. The best is never 0 after a win (0 would read as "none"),
// and a damaged negative best counts as none.
int bestTimeAfterWin(int best, int elapsed);

// Index of a board size in the table of best times (3 .. 8 -> 0 .. 5).
inline int bestTimeIndex(int size) {
    return size - 3;
}

}  // namespace slide
