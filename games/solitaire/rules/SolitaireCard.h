#pragma once
// Card values and pile contents of the solitaire game. A card is its rank (1
// ace .. 13 king), its suit (1 diamonds, 2 clubs, 3 hearts, 4 spades) and the
// side it shows; its colour follows from the suit. A pile is a list of cards,
// bottom first, its last card on top. The table holds the thirteen piles by
// index: 0-3 foundations, 4-10 tableau left to right, 11 stock, 12 waste. The
// screen's card pictures and pile nodes mirror these values; nothing here
// draws.

#include <array>
#include <ostream>
#include <vector>

namespace solitaire {

enum CardSuit { kSuitDiamond = 1, kSuitClub = 2, kSuitHeart = 3, kSuitSpade = 4 };
enum CardColor { kCardNone = 0, kCardRed = 1, kCardBlack = 2 };
enum PileStyle { kPileFoundation = 1, kPileTableau = 2, kPileStock = 3, kPileWaste = 4 };

inline constexpr int kDeckSize = 52;
inline constexpr int kPileCount = 13;
inline constexpr int kFirstFoundation = 0;
inline constexpr int kFoundationCount = 4;
inline constexpr int kFirstTableau = 4;
inline constexpr int kTableauCount = 7;
inline constexpr int kStockPile = 11;
inline constexpr int kWastePile = 12;

struct SolitaireCard {
    int rank = 0;
    int suit = 0;
    bool isFaceUp = false;

    // Deck number 1..52: 1-13 diamonds ace to king, 14-26 clubs, 27-39 hearts,
    // 40-52 spades.
    static SolitaireCard fromNumber(int number);
    // 1 red (diamonds, hearts), 2 black (clubs, spades), 0 for a card without a
    // face.
    int color() const;
    // The same card of the deck, whichever side it shows.
    bool isSame(const SolitaireCard& other) const {
        return rank == other.rank && suit == other.suit;
    }
    bool operator==(const SolitaireCard&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SolitaireCard& card);

using SolitairePile = std::vector<SolitaireCard>;
using SolitairePiles = std::array<SolitairePile, kPileCount>;
using SolitaireDeck = std::array<SolitaireCard, kDeckSize>;

// The style of the pile at a table index (0 for an index off the table).
int pileStyleAt(int pileIndex);

std::ostream& operator<<(std::ostream& out, const SolitairePile& pile);

}  // namespace solitaire
