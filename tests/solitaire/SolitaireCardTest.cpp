/*
 * Pins down how deck numbers map to cards, how piles print and which style a table index has, then
 * checks the shuffle. Fixed draws make single swaps predictable, while the system source shows
 * when real deals differ or repeat. A shuffler seeds its source on its first shuffle only, and the
 * last tests rest on that.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <utility>

#include "games/solitaire/rules/SolitaireCard.h"
#include "games/solitaire/rules/SolitaireShuffle.h"

namespace solitaire {
namespace {

TEST(SolitaireCard, DeckNumbersGiveRankSuitAndColour) {
    struct Case {
        int number, rank, suit, color;
    };
    // Each suit takes 13 numbers in a row, and the cases are the ends of each run, where an
    // off-by-one would show: 26 is still rank 13, though 26 % 13 is 0.
    const Case cases[] = {
        {1, 1, kSuitDiamond, kCardRed},  {13, 13, kSuitDiamond, kCardRed},
        {14, 1, kSuitClub, kCardBlack},  {26, 13, kSuitClub, kCardBlack},
        {27, 1, kSuitHeart, kCardRed},   {39, 13, kSuitHeart, kCardRed},
        {40, 1, kSuitSpade, kCardBlack}, {52, 13, kSuitSpade, kCardBlack},
    };
    for (const Case& c : cases) {
        const SolitaireCard card = SolitaireCard::fromNumber(c.number);
        EXPECT_EQ(card.rank, c.rank) << c.number;
        EXPECT_EQ(card.suit, c.suit) << c.number;
        EXPECT_EQ(card.color(), c.color) << c.number;
        EXPECT_FALSE(card.isFaceUp);
    }
    EXPECT_EQ((SolitaireCard{0, 3, false}).color(), kCardNone);
    EXPECT_EQ((SolitaireCard{5, 0, false}).color(), kCardNone);
}

TEST(SolitaireCard, PrintsRankSuitAndHiddenSide) {
    std::ostringstream out;
    out << SolitairePile{{1, kSuitSpade, true}, {10, kSuitHeart, false}, {0, 9, true}};
    EXPECT_EQ(out.str(), "[As 10h* ??]");
}

TEST(SolitaireCard, PileStylesByTableIndex) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pileStyleAt(i), kPileFoundation);
    for (int i = 4; i < 11; ++i) EXPECT_EQ(pileStyleAt(i), kPileTableau);
    EXPECT_EQ(pileStyleAt(11), kPileStock);
    EXPECT_EQ(pileStyleAt(12), kPileWaste);
    EXPECT_EQ(pileStyleAt(13), 0);
    EXPECT_EQ(pileStyleAt(-1), 0);
}

// Replays a fixed list of values; records every seeding.
class FakeRandom final : public SolitaireRandom {
  public:
    explicit FakeRandom(std::vector<uint32_t> values) : values_(std::move(values)) {}
    void seed(uint32_t value) override { seeds.push_back(value); }
    // Wraps round at the end, so a one-value list repeats that draw forever; the list must not be
    // empty, as the index is taken modulo its size.
    uint32_t next() override { return values_[at_++ % values_.size()]; }
    std::vector<uint32_t> seeds;

  private:
    std::vector<uint32_t> values_;
    std::size_t at_ = 0;
};

bool isWholeDeck(const SolitaireDeck& deck) {
    std::set<std::pair<int, int>> seen;
    // The set drops repeats, so a doubled card leaves fewer than kDeckSize pairs; the face side is
    // not compared.
    for (const auto& card : deck) seen.insert({card.rank, card.suit});
    return seen.size() == kDeckSize;
}

TEST(SolitaireShuffle, SwapIndexComesFromTheTopBitsInSixtyFourBits) {
    // The largest value picks j = i: nothing moves (a 32-bit product would go
    // negative here).
    FakeRandom largest({0x7fffffffu});
    SolitaireDeck deck = orderedDeck();
    shuffleDeck(deck, largest);
    EXPECT_EQ(deck, orderedDeck());

    // 0 picks j = 0 every time: card 1 goes to the end, card 2 ends first.
    FakeRandom zero({0});
    deck = orderedDeck();
    shuffleDeck(deck, zero);
    EXPECT_TRUE(isWholeDeck(deck));
    EXPECT_EQ(deck[51], SolitaireCard::fromNumber(1));
    EXPECT_EQ(deck[0], SolitaireCard::fromNumber(2));

    // Half the range picks j = (i + 1) / 2: the first swap brings card 27 to the
    // end.
    FakeRandom half({0x40000000u});
    deck = orderedDeck();
    shuffleDeck(deck, half);
    EXPECT_TRUE(isWholeDeck(deck));
    EXPECT_EQ(deck[51], SolitaireCard::fromNumber(27));
}

TEST(SolitaireShuffle, SeedsOnceSoGamesInTheSameSecondDiffer) {
    SolitaireSystemRandom system;
    SolitaireShuffler shuffler(system);
    const SolitaireDeck first = shuffler.shuffle(1000);
    const SolitaireDeck second = shuffler.shuffle(1000);
    EXPECT_TRUE(isWholeDeck(first));
    EXPECT_TRUE(isWholeDeck(second));
    EXPECT_NE(first, second);

    FakeRandom fake({5, 7, 11});
    SolitaireShuffler counted(fake);
    counted.shuffle(42);
    // The 43 never reaches the source, because this shuffler has already seeded it.
    counted.shuffle(43);
    EXPECT_EQ(fake.seeds, std::vector<uint32_t>{42});
}

TEST(SolitaireShuffle, TheSameSeedGivesTheSameDeal) {
    SolitaireSystemRandom a;
    SolitaireShuffler one(a);
    const SolitaireDeck first = one.shuffle(77);
    // A new shuffler seeds the shared source again, which restarts the sequence `one` has already
    // drawn from.
    SolitaireShuffler two(a);
    EXPECT_EQ(two.shuffle(77), first);
}

}  // namespace
}  // namespace solitaire
