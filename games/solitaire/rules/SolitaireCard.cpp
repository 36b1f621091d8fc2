/*
 * Turns deck numbers into cards, derives colours and pile styles, and prints cards and piles as
 * short text. Values outside the deck or table give 0 or a question mark in place of an error.
 */
#include "games/solitaire/rules/SolitaireCard.h"

namespace solitaire {

// Kings divide evenly by 13 and need their own case: 26 leaves 0, so it is rank 13 of suit 2,
// while 27 leaves 1 and is rank 1 of suit 3.
SolitaireCard SolitaireCard::fromNumber(int number) {
    SolitaireCard card;
    const int remainder = number % 13;
    card.rank = remainder == 0 ? 13 : remainder;
    card.suit = number / 13 + (remainder != 0 ? 1 : 0);
    return card;
}

int SolitaireCard::color() const {
    if (rank < 1 || suit < 1) return kCardNone;
    return (suit == kSuitDiamond || suit == kSuitHeart) ? kCardRed : kCardBlack;
}

std::ostream& operator<<(std::ostream& out, const SolitaireCard& card) {
    static const char* const kRanks[] = {"?", "A", "2", "3",  "4", "5", "6",
                                         "7", "8", "9", "10", "J", "Q", "K"};
    static const char kSuits[] = {'?', 'd', 'c', 'h', 's'};
    // Entry 0 of both tables is the question mark, so a blank card never indexes outside them.
    const bool rankOk = card.rank >= 1 && card.rank <= 13;
    const bool suitOk = card.suit >= 1 && card.suit <= 4;
    out << kRanks[rankOk ? card.rank : 0] << kSuits[suitOk ? card.suit : 0];
    if (!card.isFaceUp) out << '*';  // face down
    return out;
}

int pileStyleAt(int pileIndex) {
    if (pileIndex >= kFirstFoundation && pileIndex < kFirstFoundation + kFoundationCount)
        return kPileFoundation;
    if (pileIndex >= kFirstTableau && pileIndex < kFirstTableau + kTableauCount)
        return kPileTableau;
    if (pileIndex == kStockPile) return kPileStock;
    if (pileIndex == kWastePile) return kPileWaste;
    return 0;
}

std::ostream& operator<<(std::ostream& out, const SolitairePile& pile) {
    out << '[';
    for (std::size_t i = 0; i < pile.size(); ++i) out << (i ? " " : "") << pile[i];
    return out << ']';
}

}  // namespace solitaire
