/*
 * Runs a game as a sequence of drops: the grid finds the landing row, the move is recorded, and
 * the result is worked out before the turn passes. The move list and the grid change together,
 * which lets undo unwind discs from the list's end. Once a result is set, both drop and undo
 * refuse.
 */
#include "games/four/rules/FourMatch.h"

namespace four {

std::ostream& operator<<(std::ostream& out, FourResult result) {
    switch (result) {
        case FourResult::None:
            return out << "none";
        case FourResult::Player1Won:
            return out << "player 1 won";
        case FourResult::Player2Won:
            return out << "player 2 won";
        case FourResult::Draw:
            return out << "draw";
    }
    return out << "?";
}

std::ostream& operator<<(std::ostream& out, const FourMove& move) {
    return out << "player " << move.player << " at " << move.cell;
}

std::ostream& operator<<(std::ostream& out, const FourDrop& drop) {
    out << drop.move << ", " << drop.result;
    for (const FourCell& cell : drop.winLine) out << " " << cell;
    return out;
}

FourMatch::FourMatch(bool againstComputer, int startPlayer)
    : againstComputer_(againstComputer), currentPlayer_(validStartPlayer(startPlayer)) {}

std::optional<FourDrop> FourMatch::drop(int column) {
    if (isOver()) return std::nullopt;
    const auto row = grid_.drop(column, currentPlayer_);
    if (!row) return std::nullopt;
    FourDrop result{{currentPlayer_, {*row, column}}, FourResult::None, {}};
    moves_.push_back(result.move);
    result.winLine = grid_.winLine(currentPlayer_, *row, column);
    if (!result.winLine.empty()) {
        result_ = currentPlayer_ == 1 ? FourResult::Player1Won : FourResult::Player2Won;
    } else if (grid_.isFull()) {
        result_ = FourResult::Draw;
    } else {
        // The subtraction swaps 1 and 2. After a win or a draw the turn stays with whoever made
        // the last move.
        currentPlayer_ = 3 - currentPlayer_;
    }
    result.result = result_;
    return result;
}

bool FourMatch::canUndo() const {
    if (isOver()) return false;
    // If the computer opened, its first disc alone gives a size of 1 and cannot be taken back.
    if (againstComputer_) return currentPlayer_ == 1 && moves_.size() >= 2;
    return !moves_.empty();
}

std::vector<FourMove> FourMatch::undo() {
    if (!canUndo()) return {};
    const size_t count = againstComputer_ ? 2 : 1;
    std::vector<FourMove> taken;
    for (size_t k = 0; k < count; ++k) {
        taken.push_back(moves_.back());
        // Moves come off newest first, so the top disc of the column is the one this move dropped.
        grid_.takeBack(moves_.back().cell.column);
        moves_.pop_back();
    }
    // Against the computer a whole pair was removed, so the turn is already player 1's.
    if (!againstComputer_) currentPlayer_ = taken.back().player;
    return taken;
}

std::ostream& operator<<(std::ostream& out, const FourMatch& match) {
    return out << (match.againstComputer() ? "one player" : "two players") << ", player "
               << match.currentPlayer() << " to move, " << match.result() << ", " << match.grid();
}

}  // namespace four
