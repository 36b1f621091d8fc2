/*
 * Builds the ordered deck and permutes it in place with swaps driven by a generator, which a
 * shuffler seeds on its first shuffle only.
 */
#include "games/solitaire/rules/SolitaireShuffle.h"

#include <cstdlib>
#include <utility>

namespace solitaire {

void SolitaireSystemRandom::seed(uint32_t value) {
    srandom(value);
}

uint32_t SolitaireSystemRandom::next() {
    return static_cast<uint32_t>(random());
}

SolitaireDeck orderedDeck() {
    SolitaireDeck deck;
    for (int n = 1; n <= kDeckSize; ++n) deck[n - 1] = SolitaireCard::fromNumber(n);
    return deck;
}

void shuffleDeck(SolitaireDeck& deck, SolitaireRandom& random) {
    for (int i = kDeckSize - 1; i >= 1; --i) {
        // In 64 bits: r * 52 does not fit 32. The mask keeps a generator out of
        // range harmless.
        const uint64_t r = random.next() & 0x7fffffffu;
        // With i = 51 and r = 2^30 this is (2^30 * 52) >> 31 = 26; the largest r, 2^31 - 1, gives
        // 51, so j stays within 0..i.
        const auto j = static_cast<int>((r * static_cast<uint64_t>(i + 1)) >> 31);
        std::swap(deck[i], deck[j]);
    }
}

SolitaireDeck SolitaireShuffler::shuffle(uint32_t nowSeconds) {
    if (!isSeeded_) {
        random_.seed(nowSeconds);
        isSeeded_ = true;
    }
    SolitaireDeck deck = orderedDeck();
    shuffleDeck(deck, random_);
    return deck;
}

}  // namespace solitaire
