#pragma once
// The shuffle of a new game. The generator is seeded from the clock in whole
// seconds; seeding it anew for every game would give two games started within
// the same second the same deal (a quick replay does that), so one shuffler
// seeds once and then keeps drawing from the same sequence. The screen keeps
// one shuffler for the whole run of the program.

#include <cstdint>

#include "games/solitaire/rules/SolitaireCard.h"

namespace solitaire {

// A seeded generator of values 0 .. 2^31 - 1 (the platform's srandom and
// random, or a fake).
class SolitaireRandom {
  public:
    virtual ~SolitaireRandom() = default;
    virtual void seed(uint32_t value) = 0;
    virtual uint32_t next() = 0;
};

// The platform's srandom / random.
class SolitaireSystemRandom final : public SolitaireRandom {
  public:
    void seed(uint32_t value) override;
    uint32_t next() override;
};

// The deck 1..52 in order, all face down.
SolitaireDeck orderedDeck();

// Swaps entries i (51 down to 1) and j = floor(r * (i + 1) / 2^31), r the
// generator's next value.
void shuffleDeck(SolitaireDeck& deck, SolitaireRandom& random);

class SolitaireShuffler {
  public:
    explicit SolitaireShuffler(SolitaireRandom& random) : random_(random) {}
    // A freshly shuffled deck; the first call seeds the generator with
    // `nowSeconds`.
    SolitaireDeck shuffle(uint32_t nowSeconds);
    bool isSeeded() const { return isSeeded_; }

  private:
    SolitaireRandom& random_;
    bool isSeeded_ = false;
};

}  // namespace solitaire
