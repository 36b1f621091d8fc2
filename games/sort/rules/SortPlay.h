#pragma once
// One level of ball sort as the play screen runs it: the board, the lifted run, the recorded
// moves and the undo allowance. The screen turns a touch into `tap` (with the box it hit),
// the undo button into `undo`, and marks itself busy while balls are in flight so that taps
// and undos wait for the pictures to catch up.

#include <optional>
#include <ostream>
#include <vector>

#include "games/sort/rules/SortBoard.h"

namespace sort {

inline constexpr int kUndoAllowance = 5;

enum class SortTap {
    Refused,      // the touch is not taken
    Nothing,      // taken without effect: it hit no box
    Lifted,       // the top ball of `box` hovers; its run is what a move would carry
    DroppedBack,  // the lifted ball goes back into its own box `box`
    Moved,        // `move` was made; the board has changed
    Switched,     // the lifted ball goes back into `droppedBox`; the top ball of `box` hovers
};

struct SortTapResult {
    SortTap kind = SortTap::Refused;
    int box = -1;
    int droppedBox = -1;
    SortMove move;
    bool operator==(const SortTapResult&) const = default;
};

struct SortUndo {
    SortMove move;        // the move taken back: `count` balls went from `to` back to `from`
    int droppedBox = -1;  // the box the lifted ball was put back into first, or -1
    bool operator==(const SortUndo&) const = default;
};

class SortPlay {
  public:
    explicit SortPlay(SortBoard board) : board_(std::move(board)) {}

    const SortBoard& board() const { return board_; }
    bool isLifted() const { return liftedBox_ >= 0; }
    int liftedBox() const { return liftedBox_; }
    // Balls that go with the lifted ball (itself included), top first in the source box.
    int liftedRun() const { return isLifted() ? board_.topRun(liftedBox_) : 0; }
    const std::vector<SortMove>& history() const { return history_; }
    int undoLeft() const { return undoLeft_; }
    bool isWon() const { return board_.isSolved(); }

    void setBusy(bool busy) { busy_ = busy; }
    bool isBusy() const { return busy_; }

    // A touch on box `box` (a negative index or one past the boxes: no box was hit).
    SortTapResult tap(int box);
    // Takes back the last move, at most five times a level; nothing while busy or with no
    // move recorded. A lifted ball is put back first.
    std::optional<SortUndo> undo();

  private:
    bool hits(int box) const { return box >= 0 && box < board_.boxCount(); }

    SortBoard board_;
    std::vector<SortMove> history_;
    int liftedBox_ = -1;
    int undoLeft_ = kUndoAllowance;
    bool busy_ = false;
};

std::ostream& operator<<(std::ostream& out, SortTap kind);
std::ostream& operator<<(std::ostream& out, const SortTapResult& result);

}  // namespace sort
