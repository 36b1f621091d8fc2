#pragma once
// The undo log: one entry per move, oldest first. An entry keeps the cards in
// the order they were handed to the move (a tableau group bottom first, a stock
// deal top card first, a recycling the waste's bottom card first, a turn-up its
// one card), the piles by table index (the same pile for a turn-up) and the
// score change the move actually made.

#include <ostream>
#include <vector>

#include "games/solitaire/rules/SolitaireCard.h"

namespace solitaire {

struct SolitaireMoveLog {
    std::vector<SolitaireCard> movedCards;
    int fromPile = 0;
    int toPile = 0;
    int scoreDelta = 0;

    bool isTurnUp() const { return fromPile == toPile; }
    bool operator==(const SolitaireMoveLog&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SolitaireMoveLog& log);

class SolitaireMoveLogs {
  public:
    void addLogWithMoveCards(std::vector<SolitaireCard> cards, int from, int to, int delta);
    // The newest entry; only asked for when the log is not empty.
    const SolitaireMoveLog& lastLog() const { return logEntries_.back(); }
    void removeLast() { logEntries_.pop_back(); }
    void clear() { logEntries_.clear(); }
    bool empty() const { return logEntries_.empty(); }
    int size() const { return static_cast<int>(logEntries_.size()); }
    const std::vector<SolitaireMoveLog>& logEntries() const { return logEntries_; }

    bool operator==(const SolitaireMoveLogs&) const = default;

  private:
    std::vector<SolitaireMoveLog> logEntries_;
};

}  // namespace solitaire
