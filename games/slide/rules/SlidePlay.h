#pragma once
// One game of the sliding puzzle as the play screen runs it: the board, the clock and the won
// state. The screen turns a touch on a tile into `tap`, the end of a taken touch into
// `finishTouch`, and its one-second timer into `tick`.

#include <optional>

#include "games/slide/rules/SlideBoard.h"
#include "games/slide/rules/SlideClock.h"

namespace slide {

class SlidePlay {
  public:
    // A new shuffle of `size`, the clock at 0 and running.
    SlidePlay(int size, const RandomSource& random);
    explicit SlidePlay(SlideBoard board);

    const SlideBoard& board() const { return board_; }
    const SlideClock& clock() const { return clock_; }
    bool isWon() const { return won_; }

    // A touch that began on the tile at `cell`. Nothing moves once the game is won.
    std::optional<SlideMove> tap(Cell cell);
    // The end of a taken touch runs the win test. Returns true only for the touch that wins:
    // the clock stops then, and the caller records the best time with `bestTimeAfterWin`.
    bool finishTouch();
    void tick() { clock_.tick(); }

  private:
    SlideBoard board_;
    SlideClock clock_;
    bool won_ = false;
};

}  // namespace slide
