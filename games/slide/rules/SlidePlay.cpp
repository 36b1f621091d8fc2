/*
 * Locks a game once it is won: finishTouch sets the flag and stops the clock, after which tap
 * leaves the board alone and finishTouch returns false.
 */
#include "games/slide/rules/SlidePlay.h"

#include <utility>

namespace slide {

SlidePlay::SlidePlay(int size, const RandomSource& random)
    : SlidePlay(SlideBoard::shuffled(size, random)) {}

SlidePlay::SlidePlay(SlideBoard board) : board_(std::move(board)) {
    clock_.reset();
}

std::optional<SlideMove> SlidePlay::tap(Cell cell) {
    if (won_) return std::nullopt;
    return board_.tap(cell);
}

bool SlidePlay::finishTouch() {
    if (won_ || !board_.isSolved()) return false;
    won_ = true;
    clock_.stop();
    return true;
}

}  // namespace slide
