#pragma once
// One game of four in a row: the board, whose move it is, the moves made (for undo) and the
// result. Player 1 is the device's user in a game against the computer, player 2 the computer.
// The screen animates what these calls decide at once.

#include <optional>
#include <ostream>
#include <vector>

#include "games/four/rules/FourGrid.h"

namespace four {

enum class FourResult { None = 0, Player1Won = 1, Player2Won = 2, Draw = 3 };

std::ostream& operator<<(std::ostream& out, FourResult result);

struct FourMove {
    int player = 0;
    FourCell cell;
    bool operator==(const FourMove&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FourMove& move);

// What a drop did: the cell it landed in and how the game stands after it.
struct FourDrop {
    FourMove move;
    FourResult result = FourResult::None;
    std::vector<FourCell> winLine;  // the cells to blink after a win
    bool operator==(const FourDrop&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FourDrop& drop);

// Any starter other than 2 (as an unset 0) means player 1.
inline int validStartPlayer(int player) {
    return player == 2 ? 2 : 1;
}

class FourMatch {
  public:
    FourMatch(bool againstComputer, int startPlayer);

    bool againstComputer() const { return againstComputer_; }
    int currentPlayer() const { return currentPlayer_; }
    const FourGrid& grid() const { return grid_; }
    const std::vector<FourMove>& moves() const { return moves_; }
    FourResult result() const { return result_; }
    bool isOver() const { return result_ != FourResult::None; }

    // Drops a disc of the player to move. A line wins even when the disc fills the board;
    // otherwise a full board is a draw, and else the move passes. Nothing after the game
    // ended or on a full or missing column (the same player keeps the move).
    std::optional<FourDrop> drop(int column);

    // Against the computer undo takes back the computer's reply and the user's move before
    // it, only while the user is to move and two moves are on the board; between two players
    // it takes back the last move and gives the move to whoever made it. Never after the end.
    bool canUndo() const;
    // The moves taken back, latest first; empty when undo is refused.
    std::vector<FourMove> undo();

    bool operator==(const FourMatch&) const = default;

  private:
    bool againstComputer_;
    int currentPlayer_;
    FourGrid grid_;
    std::vector<FourMove> moves_;
    FourResult result_ = FourResult::None;
};

std::ostream& operator<<(std::ostream& out, const FourMatch& match);

}  // namespace four
