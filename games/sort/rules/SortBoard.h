#pragma once
// The ball sort board: boxes of up to four coloured balls, listed bottom first. A move carries
// the top run of one box (its top ball and the balls of that colour directly below it) onto
// another box: all of it onto an empty box, as much as fits onto a box with room whose top
// ball has the run's colour. A box of four balls of one colour is finished and takes no part.

#include <optional>
#include <ostream>
#include <vector>

namespace sort {

inline constexpr int kBoxCapacity = 4;
inline constexpr int kMaxColour = 13;
inline constexpr int kMaxBoxes = 15;

struct SortMove {
    int from = 0;
    int to = 0;
    int count = 0;  // balls carried
    bool operator==(const SortMove&) const = default;
};

class SortBoard {
  public:
    SortBoard() = default;
    // Boxes bottom first; colours 1 .. 13.
    explicit SortBoard(std::vector<std::vector<int>> boxes) : boxes_(std::move(boxes)) {}

    int boxCount() const { return static_cast<int>(boxes_.size()); }
    const std::vector<int>& box(int index) const { return boxes_[index]; }
    const std::vector<std::vector<int>>& boxes() const { return boxes_; }

    // Four balls, all of one colour.
    bool isBoxDone(int index) const;
    // Balls in the top run of the box (0 for an empty box).
    int topRun(int index) const;
    // Balls a move from `from` onto `to` carries; 0 when the rule allows no move.
    int movableCount(int from, int to) const;
    // Makes the move from `from` onto `to` when the rule allows one.
    std::optional<SortMove> move(int from, int to);
    // Puts back exactly the balls of `move`, which must be the last move made.
    void undo(const SortMove& move);
    std::vector<SortMove> legalMoves() const;

    // Every box is empty or finished (a board without boxes is solved).
    bool isSolved() const;

    bool operator==(const SortBoard&) const = default;

  private:
    bool isValidBox(int index) const { return index >= 0 && index < boxCount(); }

    std::vector<std::vector<int>> boxes_;
};

std::ostream& operator<<(std::ostream& out, const SortMove& move);
std::ostream& operator<<(std::ostream& out, const SortBoard& board);

}  // namespace sort
