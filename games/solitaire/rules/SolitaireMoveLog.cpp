/*
 * Prints undo entries and appends new ones at the back, where lastLog and removeLast work.
 */
#include "games/solitaire/rules/SolitaireMoveLog.h"

#include <utility>

namespace solitaire {

std::ostream& operator<<(std::ostream& out, const SolitaireMoveLog& log) {
    return out << "{" << log.fromPile << "->" << log.toPile << " " << log.movedCards << " "
               << log.scoreDelta << "}";
}

void SolitaireMoveLogs::addLogWithMoveCards(std::vector<SolitaireCard> cards, int from, int to,
                                            int delta) {
    // delta must be the change really made, because undo adds its negative to the score.
    logEntries_.push_back(SolitaireMoveLog{std::move(cards), from, to, delta});
}

}  // namespace solitaire
