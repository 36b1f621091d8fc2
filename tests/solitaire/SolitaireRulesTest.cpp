/*
 * Exercises SolitaireRules without a screen: a table is dealt by startGame or laid by hand through
 * withTable, an operation such as moveGroup, touchStock, undo or autoFinish runs, and the piles,
 * score and move log are read back. Piles share one numbering, with foundations at 0 to 3, the
 * tableau at 4 to 10, then stock and waste, and the back of each vector is the top card.
 * Operations return the passes they made, so an empty list means nothing moved. A finished game
 * refuses moves and undo, which is why several tables keep a face-down card just to stay in play.
 */
#include <gtest/gtest.h>

#include "games/solitaire/rules/SolitaireRules.h"
#include "games/solitaire/rules/SolitaireShuffle.h"

namespace solitaire {
namespace {

SolitaireCard up(int rank, int suit) {
    return {rank, suit, true};
}
SolitaireCard down(int rank, int suit) {
    return {rank, suit, false};
}

// Skips the deal: setTable takes the piles as given, along with the score and bonus, so a test can
// start from a position that play would rarely reach. The move log starts empty, which lets tests
// count log entries from zero.
SolitaireRules withTable(const SolitairePiles& piles, int cardsPerDraw = 3, int score = 0,
                         int bonus = 12) {
    SolitaireRules rules(cardsPerDraw);
    rules.setTable(piles, score, bonus);
    return rules;
}

// The deck is dealt pile by pile, not row by row: card 1 goes to the first tableau pile, 2 and 3
// to the second, 4 to 6 to the third, up to 28. Cards 29 to 52 form the stock.
TEST(SolitaireRules, TheDealLaysOneToSevenCardsWithOnlyTheTopsUp) {
    SolitaireRules rules;
    rules.startGame(orderedDeck());
    // Runs on across the piles without being reset, since each pile takes up the deck where the
    // one before it stopped.
    int next = 1;
    for (int t = 0; t < kTableauCount; ++t) {
        const SolitairePile& pile = rules.pile(kFirstTableau + t);
        // An ASSERT, because the loop below indexes pile[k] and must not run on a pile that is too
        // short.
        ASSERT_EQ(pile.size(), static_cast<std::size_t>(t + 1));
        for (int k = 0; k <= t; ++k) {
            // isSame ignores the side a card shows, as it holds for both face-up and face-down
            // cards here; the side is checked separately on the next line.
            EXPECT_TRUE(pile[k].isSame(SolitaireCard::fromNumber(next++)));
            EXPECT_EQ(pile[k].isFaceUp, k == t) << rules;
        }
    }
    const SolitairePile& stock = rules.pile(kStockPile);
    ASSERT_EQ(stock.size(), 24u);
    for (const auto& card : stock) EXPECT_FALSE(card.isFaceUp);
    // Card 52 was dealt last and lies at the back, so it is the first one drawn.
    EXPECT_TRUE(stock.back().isSame(SolitaireCard::fromNumber(52)));
    EXPECT_TRUE(rules.pile(kWastePile).empty());
    for (int f = 0; f < kFoundationCount; ++f) EXPECT_TRUE(rules.pile(f).empty());
    EXPECT_TRUE(rules.moveLogs().empty());
    EXPECT_EQ(rules.score(), 0);
    EXPECT_EQ(rules.bonus(), 12);
    EXPECT_FALSE(rules.isOver());
}

// canOverableAtPile is static and needs no table. It judges a drop from the style of the target
// pile, its top card, the first card of the moved group and the size of that group.
TEST(SolitaireRules, LegalityOfFoundationsTableauStockAndWaste) {
    const SolitaireCard redSeven = up(7, kSuitHeart);
    const SolitaireCard blackEight = up(8, kSuitSpade);
    const SolitaireCard redEight = up(8, kSuitDiamond);
    const SolitaireCard sixHearts = up(6, kSuitHeart);
    struct Case {
        int style;
        // Null stands for an empty pile.
        const SolitaireCard* top;
        // The deepest card of the group, the one that would touch the target. The cards above it
        // are not passed in, so their order is not judged here.
        SolitaireCard first;
        int groupSize;
        bool ok;
    };
    // Several rows differ in one value to isolate one rule: the seven of hearts fits on the six of
    // hearts alone but not as a group of two, and a group of zero is refused where one card would
    // be taken.
    const Case cases[] = {
        {kPileTableau, nullptr, up(13, kSuitClub), 1, true},   // a king on an empty pile
        {kPileTableau, nullptr, up(13, kSuitClub), 3, true},   // a run headed by a king
        {kPileTableau, nullptr, up(12, kSuitClub), 1, false},  // only kings there
        {kPileTableau, &blackEight, redSeven, 1, true},
        {kPileTableau, &blackEight, redSeven, 4, true},            // runs go onto the tableau
        {kPileTableau, &redEight, redSeven, 1, false},             // same colour
        {kPileTableau, &blackEight, up(6, kSuitHeart), 1, false},  // not one lower
        {kPileFoundation, nullptr, up(1, kSuitClub), 1, true},
        {kPileFoundation, nullptr, up(2, kSuitClub), 1, false},
        {kPileFoundation, nullptr, up(1, kSuitClub), 2, false},  // never a run
        {kPileFoundation, &sixHearts, redSeven, 1, true},
        {kPileFoundation, &sixHearts, redSeven, 2, false},
        {kPileFoundation, &sixHearts, up(7, kSuitDiamond), 1, false},  // other suit
        {kPileStock, nullptr, up(1, kSuitClub), 1, false},
        {kPileWaste, nullptr, up(1, kSuitClub), 1, false},
        {kPileTableau, &blackEight, redSeven, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SolitaireRules::canOverableAtPile(c.style, c.top, c.first, c.groupSize), c.ok)
            << c.style << " " << c.first << " x" << c.groupSize;
    }
}

// Moves to a foundation earn 15 x bonus from the tableau and 20 x bonus from the waste; waste to
// tableau earns 5 x bonus. Taking a card off a foundation costs 15 x bonus. A loss is cut to the
// score at hand, so the score cannot go negative.
TEST(SolitaireRules, ScoreChangesByMoveWithTheFloors) {
    struct Case {
        int cardsPerDraw, score, bonus, fromStyle, toStyle, change;
    };
    // Worked rows: 15 x 12 = 180, 20 x 5 = 100, 5 x 12 = 60. With a score of 40 the loss of 180
    // becomes 40, and a late recycling in draw one costs 100 instead of 250 when the score is 100.
    const Case cases[] = {
        {3, 0, 12, kPileTableau, kPileFoundation, 180},
        {3, 0, 5, kPileWaste, kPileFoundation, 100},
        {3, 0, 12, kPileWaste, kPileTableau, 60},
        {3, 400, 12, kPileFoundation, kPileTableau, -180},
        {3, 40, 12, kPileFoundation, kPileTableau, -40},  // floored at the score
        {3, 0, 12, kPileWaste, kPileStock, 15},           // recycling early earns
        {1, 0, 12, kPileWaste, kPileStock, 25},
        {3, 500, 11, kPileWaste, kPileStock, 0},
        {3, 500, 1, kPileWaste, kPileStock, -150},
        {1, 500, 1, kPileWaste, kPileStock, -250},
        {1, 100, 1, kPileWaste, kPileStock, -100},  // floored
        {3, 0, 12, kPileStock, kPileWaste, 0},
        {3, 0, 12, kPileTableau, kPileTableau, 0},
        {3, 0, 12, kPileFoundation, kPileFoundation, 0},
    };
    for (const Case& c : cases) {
        // The table can stay empty because scoreChange works from the two pile styles, the draw
        // count, the score and the bonus.
        const SolitaireRules rules = withTable({}, c.cardsPerDraw, c.score, c.bonus);
        EXPECT_EQ(rules.scoreChange(c.fromStyle, c.toStyle), c.change)
            << c.fromStyle << "->" << c.toStyle << " score " << c.score << " bonus " << c.bonus;
    }
}

// The bonus starts at 12 and loses one for each full 20 seconds in draw one or 25 seconds in draw
// three, stopping at 1. At 219 seconds in draw one, ten steps have passed and 2 is left; at 220
// the eleventh brings it to 1.
TEST(SolitaireRules, TheBonusFallsWithTheClockToOne) {
    struct Case {
        int cardsPerDraw, seconds, bonus;
    };
    // Times come in pairs on either side of a step, 19 and 20 or 274 and 275, to pin down the
    // second at which the bonus falls. The last time for each draw count lies far past the final
    // step and checks the floor.
    const Case cases[] = {{1, 19, 12}, {1, 20, 11}, {1, 219, 2}, {1, 220, 1}, {1, 400, 1},
                          {3, 24, 12}, {3, 25, 11}, {3, 274, 2}, {3, 275, 1}, {3, 600, 1}};
    for (const Case& c : cases) {
        SolitaireRules rules(c.cardsPerDraw);
        rules.startGame(orderedDeck());
        // One call to updateTime counts as one second of play.
        for (int s = 0; s < c.seconds; ++s) rules.updateTime();
        EXPECT_EQ(rules.seconds(), c.seconds);
        EXPECT_EQ(rules.bonus(), c.bonus) << "draw " << c.cardsPerDraw << " at " << c.seconds;
    }
}

// Cards leave the stock from the back one at a time: the nine goes over first and the five lands
// on it, so the five becomes the top of the waste. A short stock gives what it has and does not
// recycle in the same touch.
TEST(SolitaireRules, DrawThreeWithTwoLeftPutsTheFormerTopDownFirst) {
    SolitairePiles piles;
    piles[kStockPile] = {down(5, kSuitClub), down(9, kSuitHeart)};  // 9h on top
    SolitaireRules rules = withTable(piles);
    const auto passes = rules.touchStock();
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].cards, (std::vector{up(9, kSuitHeart), up(5, kSuitClub)}));
    EXPECT_EQ(rules.pile(kWastePile), (SolitairePile{up(9, kSuitHeart), up(5, kSuitClub)}));
    EXPECT_TRUE(rules.pile(kStockPile).empty());
    ASSERT_EQ(rules.moveLogs().size(), 1);
    // The log keeps the cards as they lay before the move, face down, while the returned pass
    // shows them face up as they land.
    EXPECT_EQ(rules.moveLogs().lastLog().movedCards,
              (std::vector{down(9, kSuitHeart), down(5, kSuitClub)}));
}

TEST(SolitaireRules, DrawOneTakesOneCard) {
    SolitairePiles piles;
    piles[kStockPile] = {down(5, kSuitClub), down(9, kSuitHeart)};
    // Same stock as in the draw-three test above; the draw count of 1 alone makes the difference.
    SolitaireRules rules = withTable(piles, 1);
    rules.touchStock();
    EXPECT_EQ(rules.pile(kWastePile), (SolitairePile{up(9, kSuitHeart)}));
    EXPECT_EQ(rules.pile(kStockPile), (SolitairePile{down(5, kSuitClub)}));
}

// Four single draws turn the stock 1, 2, 3, 4 into a waste of 4, 3, 2, 1 from the bottom up.
// Recycling turns that over as a whole, which restores the first stock order, and so a second run
// through it yields the same waste.
TEST(SolitaireRules, RecyclingDealsTheWasteAgainInTheSameOrderAndScores) {
    SolitairePiles piles;
    piles[kStockPile] = {down(1, 1), down(2, 1), down(3, 1), down(4, 1)};
    SolitaireRules rules = withTable(piles, 1);
    for (int i = 0; i < 4; ++i) rules.touchStock();
    // A copy, since the recycling below empties the pile that rules.pile refers to.
    const SolitairePile waste = rules.pile(kWastePile);
    const auto passes = rules.touchStock();  // recycle at bonus 12: +25 in draw one
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].scoreDelta, 25);
    EXPECT_EQ(rules.score(), 25);
    EXPECT_EQ(rules.pile(kStockPile), piles[kStockPile]);
    EXPECT_TRUE(rules.pile(kWastePile).empty());
    for (int i = 0; i < 4; ++i) rules.touchStock();
    EXPECT_EQ(rules.pile(kWastePile), waste);

    // Both empty: nothing happens.
    SolitaireRules empty = withTable({});
    EXPECT_TRUE(empty.touchStock().empty());
    EXPECT_TRUE(empty.moveLogs().empty());
}

// At bonus 1 a draw-one recycling would cost 250, but there are 100 points to lose. The log must
// record the 100 really taken: undo gives back the logged change, and 250 would leave the score
// too high.
TEST(SolitaireRules, RecyclingLateNeverTakesTheScoreBelowZero) {
    SolitairePiles piles;
    piles[kWastePile] = {up(1, 1)};
    SolitaireRules rules = withTable(piles, 1, 100, 1);
    rules.touchStock();
    EXPECT_EQ(rules.score(), 0);
    EXPECT_EQ(rules.moveLogs().lastLog().scoreDelta, -100);
    rules.undo();
    EXPECT_EQ(rules.score(), 100);
    EXPECT_EQ(rules.pile(kWastePile), piles[kWastePile]);
}

// Tableau 4: a face-down 9s under the 2d; foundation 0 holds the ace of
// diamonds.
SolitairePiles uncoverTable() {
    SolitairePiles piles;
    piles[0] = {up(1, kSuitDiamond)};
    piles[4] = {down(9, kSuitSpade), up(2, kSuitDiamond)};
    piles[5] = {up(8, kSuitClub)};
    // Without it, turning up the nine would leave every card face up with stock and waste empty.
    // That ends the game, and undo would then be refused.
    piles[kStockPile] = {down(5, kSuitHeart)};  // keeps the game going
    return piles;
}

// One move makes two passes: the two of diamonds goes to the foundation for 15 x 7 = 105, then the
// nine beneath it turns over. The turn-up is written as a pass from pile 4 to pile 4 with no
// score. A single undo takes back both log entries.
TEST(SolitaireRules, AMoveThatUncoversACardTurnsItUpAndUndoTakesBothBack) {
    SolitaireRules rules = withTable(uncoverTable(), 3, 0, 7);
    const SolitaireRules before = rules;
    const auto passes = rules.moveGroup(4, 1, 0);
    ASSERT_EQ(passes.size(), 2u) << rules;
    EXPECT_EQ(passes[0], (SolitairePass{4, 0, {up(2, kSuitDiamond)}, 105}));
    EXPECT_EQ(passes[1], (SolitairePass{4, 4, {up(9, kSuitSpade)}, 0}));
    EXPECT_EQ(rules.score(), 105);
    EXPECT_EQ(rules.moveLogs().size(), 2);  // the turn-up is logged, scoring 0

    const auto back = rules.undo();
    ASSERT_EQ(back.size(), 2u);
    // Undo runs in reverse order, so the nine is turned face down before the two comes back to
    // cover it.
    EXPECT_EQ(back[0], (SolitairePass{4, 4, {down(9, kSuitSpade)}, 0}));
    EXPECT_EQ(back[1], (SolitairePass{0, 4, {up(2, kSuitDiamond)}, -105}));
    EXPECT_EQ(rules, before) << rules;

    EXPECT_TRUE(rules.undo().empty());  // empty log: nothing, no score change
    EXPECT_EQ(rules, before);
}

// Moving the three of hearts onto the four of spades would cost 15 x 12 = 180, but the score is
// 40, so 40 is charged, logged and later returned. There is a single pass because the two of
// hearts beneath is already face up.
TEST(SolitaireRules, FromTheFoundationBackCostsAtMostTheScoreAndUndoReturnsIt) {
    SolitairePiles piles;
    piles[0] = {up(1, kSuitHeart), up(2, kSuitHeart), up(3, kSuitHeart)};
    piles[4] = {up(4, kSuitSpade)};
    piles[kStockPile] = {down(5, kSuitHeart)};
    SolitaireRules rules = withTable(piles, 3, 40, 12);
    ASSERT_EQ(rules.moveGroup(0, 2, 4).size(), 1u);
    EXPECT_EQ(rules.score(), 0);
    EXPECT_EQ(rules.moveLogs().lastLog().scoreDelta, -40);
    rules.undo();
    EXPECT_EQ(rules.score(), 40);
    EXPECT_EQ(rules.pile(0), piles[0]);
}

// The tableau takes a whole run when its first card fits, here nine, eight and seven onto a red
// ten. A foundation takes one card at a time, so the two of clubs cannot reach its ace while
// another card lies on it.
TEST(SolitaireRules, RunsGoOntoTheTableauButNeverOntoAFoundation) {
    SolitairePiles piles;
    piles[0] = {up(1, kSuitClub)};
    piles[4] = {down(3, kSuitSpade), up(2, kSuitClub), up(1, kSuitHeart)};  // not a real run
    piles[5] = {up(9, kSuitClub), up(8, kSuitHeart), up(7, kSuitSpade)};
    piles[6] = {up(10, kSuitHeart)};
    SolitaireRules rules = withTable(piles);
    EXPECT_FALSE(rules.canDrop(4, 1, 0));          // 2c with a card above it
    EXPECT_TRUE(rules.canDrop(4, 2, 0) == false);  // ah onto a club ace: wrong suit and rank
    EXPECT_FALSE(rules.canPickAt(4, 0));           // face down
    const auto passes = rules.moveGroup(5, 0, 6);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(rules.pile(6), (SolitairePile{up(10, kSuitHeart), up(9, kSuitClub), up(8, kSuitHeart),
                                            up(7, kSuitSpade)}));
    EXPECT_TRUE(rules.pile(5).empty());
    EXPECT_TRUE(rules.moveGroup(6, 1, 6).empty());  // onto its own pile: never
}

// From a foundation or the waste the top card alone may be picked; from the tableau a face-up card
// may be, with what lies on it. Stock cards are refused, as are empty piles and numbers out of
// range.
TEST(SolitaireRules, PickingFollowsThePileStyle) {
    SolitairePiles piles;
    piles[0] = {up(1, kSuitClub), up(2, kSuitClub)};
    piles[4] = {down(3, kSuitSpade), up(9, kSuitClub), up(8, kSuitHeart)};
    piles[kStockPile] = {down(5, 1)};
    piles[kWastePile] = {up(6, 1), up(7, 1)};
    const SolitaireRules rules = withTable(piles);
    struct Case {
        int pile, card;
        bool ok;
    };
    // Pile 4 holds three cards, so card 3 is one past its end; piles 13 and -1 lie outside the
    // table. These must give false and not read out of bounds.
    const Case cases[] = {{0, 1, true},   {0, 0, false}, {4, 0, false},  {4, 1, true},
                          {4, 2, true},   {4, 3, false}, {11, 0, false}, {12, 1, true},
                          {12, 0, false}, {5, 0, false}, {13, 0, false}, {-1, 0, false}};
    for (const Case& c : cases) EXPECT_EQ(rules.canPickAt(c.pile, c.card), c.ok) << c.pile;
}

// The two of spades fits on the ace in foundation 1 and on the red threes of piles 4 and 6. With
// the foundation emptied, the lower-numbered tableau pile wins. The five of clubs fits nowhere,
// since an empty tableau pile takes just a king, and gives nullopt.
TEST(SolitaireRules, ATapPrefersAFoundationThenTheFirstTableauPile) {
    SolitairePiles piles;
    piles[1] = {up(1, kSuitSpade)};
    piles[4] = {up(3, kSuitHeart)};
    piles[6] = {up(3, kSuitDiamond)};
    piles[7] = {up(2, kSuitSpade)};
    piles[kWastePile] = {up(5, kSuitClub)};
    const SolitaireRules rules = withTable(piles);
    EXPECT_EQ(rules.tapTarget(7, 0), 1);  // fits 1, 4 and 6: the foundation
    EXPECT_EQ(rules.tapTarget(kWastePile, 0), std::nullopt);
    SolitairePiles noFoundation = piles;
    noFoundation[1].clear();
    EXPECT_EQ(withTable(noFoundation).tapTarget(7, 0), 4);
}

TEST(SolitaireRules, WasteMovesScore) {
    SolitairePiles piles;
    piles[kWastePile] = {up(9, kSuitClub), up(1, kSuitHeart)};
    piles[4] = {up(10, kSuitHeart)};
    SolitaireRules rules = withTable(piles, 3, 0, 3);
    // Index 1 is the top of the two waste cards. Once the ace has gone, the nine is the top and is
    // addressed as index 0 below.
    rules.moveGroup(kWastePile, 1, 0);
    EXPECT_EQ(rules.score(), 60);  // 20 x 3
    rules.moveGroup(kWastePile, 0, 4);
    EXPECT_EQ(rules.score(), 75);  // + 5 x 3
}

// Undo of a draw hands the three cards back face down and in their old order. Undo of a recycling
// rebuilds the full waste and takes back the points it earned.
TEST(SolitaireRules, UndoOfADrawThreeDealAndOfARecycling) {
    SolitaireRules rules;
    rules.startGame(orderedDeck());
    const SolitairePile stock = rules.pile(kStockPile);
    rules.touchStock();
    ASSERT_EQ(rules.pile(kWastePile).size(), 3u);
    const auto back = rules.undo();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].to, kStockPile);
    for (const auto& card : back[0].cards) EXPECT_FALSE(card.isFaceUp);
    EXPECT_EQ(rules.pile(kStockPile), stock);
    EXPECT_TRUE(rules.pile(kWastePile).empty());

    // The deal leaves 24 cards in the stock, so eight draws of three empty it and the ninth touch
    // recycles.
    for (int i = 0; i < 8; ++i) rules.touchStock();
    const SolitairePile waste = rules.pile(kWastePile);
    rules.touchStock();  // recycle: +15 at bonus 12
    EXPECT_EQ(rules.score(), 15);
    rules.undo();
    EXPECT_EQ(rules.pile(kWastePile), waste);
    EXPECT_TRUE(rules.pile(kStockPile).empty());
    EXPECT_EQ(rules.score(), 0);
}

// Plays the first legal move it finds (foundations first, then the tableau,
// then the stock) for a number of steps; returns the states after each step.
std::vector<SolitaireRules> playGreedy(SolitaireRules& rules, int steps) {
    std::vector<SolitaireRules> states;
    for (int s = 0; s < steps; ++s) {
        bool moved = false;
        // Both loops stop as soon as a move is made, since it changes the piles and makes the size
        // read below out of date.
        for (int from = 0; from < kPileCount && !moved; ++from) {
            if (from == kStockPile) continue;
            const int size = static_cast<int>(rules.pile(from).size());
            for (int card = 0; card < size && !moved; ++card) {
                // Only moves that uncover or reach a foundation, so the play does not
                // loop.
                if (!rules.canPickAt(from, card)) continue;
                const auto to = rules.tapTarget(from, card);
                if (!to) continue;
                // A waste card counts wherever it fits. The bottom card of a tableau pile counts
                // when its target is a foundation, and a higher one when the card beneath it is
                // face down. Testing card == 0 first also keeps pile[card - 1] from being read
                // before the start.
                const bool usefulTableau =
                    pileStyleAt(from) != kPileTableau || card == 0
                        ? pileStyleAt(*to) == kPileFoundation || pileStyleAt(from) != kPileTableau
                        : !rules.pile(from)[card - 1].isFaceUp;
                // Cards are not taken off a foundation, which would let the play move the same
                // card up and down for ever.
                if (pileStyleAt(from) == kPileFoundation || !usefulTableau) continue;
                moved = !rules.moveGroup(from, card, *to).empty();
            }
        }
        if (!moved) rules.touchStock();
        // One state is saved per step, so the undo test can match each undo call with one entry.
        states.push_back(rules);
        if (rules.isOver()) break;
    }
    return states;
}

// With three steps the saved states are s1, s2 and s3. The last equals the present table and is
// dropped; two undos must then give s2 and s1, and a third the deal, which was never in the list.
TEST(SolitaireRules, UndoWalksBackMoveByMoveToTheDeal) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SolitaireSystemRandom random;
        SolitaireShuffler shuffler(random);
        for (int draw : {1, 3}) {
            SolitaireRules rules(draw);
            rules.startGame(shuffler.shuffle(seed));
            // Taken before playGreedy, which changes rules through its reference.
            const SolitaireRules dealt = rules;
            auto states = playGreedy(rules, 120);
            if (rules.isOver()) continue;  // a finished game keeps its moves
            states.pop_back();
            while (!states.empty()) {
                ASSERT_FALSE(rules.undo().empty());
                EXPECT_EQ(rules, states.back()) << "seed " << seed << "\n" << rules;
                states.pop_back();
            }
            ASSERT_FALSE(rules.undo().empty());
            EXPECT_EQ(rules, dealt) << rules;
            EXPECT_TRUE(rules.moveLogs().empty());
        }
    }
}

// Everything up and on the table: the hearts and spades on the foundations but
// for the last few; clubs and diamonds on the foundations but for what lies on
// the tableau.
SolitairePiles nearlyDone(int leftPerSuit) {
    // Each suit's foundation holds the ace up to 13 - leftPerSuit, and the remaining ranks lie in
    // one tableau pile per suit, king at the bottom. With 2 left, a foundation ends at the jack
    // and its tableau pile is king, queen. With 0, the foundations are full and the tableau is
    // empty.
    SolitairePiles piles;
    for (int suit = 1; suit <= 4; ++suit) {
        for (int rank = 1; rank <= 13 - leftPerSuit; ++rank)
            piles[suit - 1].push_back(up(rank, suit));
        for (int rank = 13; rank > 13 - leftPerSuit; --rank)
            piles[kFirstTableau + suit - 1].push_back(up(rank, suit));
    }
    return piles;
}

// Once the last king is home there is nothing to finish, so isOver and isWon hold while isAutoOver
// does not, and autoFinish makes no passes.
TEST(SolitaireRules, TheLastCardByHandEndsTheGameWithoutTheAutomaticFinish) {
    SolitairePiles piles = nearlyDone(0);
    piles[3].pop_back();
    piles[4] = {up(13, kSuitSpade)};
    SolitaireRules rules = withTable(piles, 1, 500, 4);
    rules.moveGroup(4, 0, 3);
    EXPECT_TRUE(rules.isOver());
    EXPECT_FALSE(rules.isAutoOver());
    EXPECT_TRUE(rules.isWon());
    EXPECT_TRUE(rules.autoFinish().empty());
    // Over: no more moves, no undo, the clock stands.
    EXPECT_TRUE(rules.undo().empty());
    EXPECT_FALSE(rules.canPickAt(3, 12));
    EXPECT_TRUE(rules.touchStock().empty());
    const int seconds = rules.seconds();
    rules.updateTime();
    EXPECT_EQ(rules.seconds(), seconds);

    SolitaireRecord record{2, 5, 100, 900};
    rules.recordWin(record);
    // The first figure rises by one, the third takes the final score of 500 + 15 x 4 = 560, and
    // the last stays at 900, which is above 560.
    EXPECT_EQ(record, (SolitaireRecord{3, 5, 560, 900}));
}

TEST(SolitaireRules, TheAutomaticFinishClearsTheTableauCardByCard) {
    // Eight cards left, a king over a queen on piles 4 to 7; the last card played by hand
    // comes from the waste.
    SolitairePiles one = nearlyDone(2);
    // Copied to the waste before it is popped; the other way round, the ten would go to the waste
    // and the jack would still be on the foundation.
    one[kWastePile] = {one[0].back()};
    one[0].pop_back();
    SolitaireRules finish = withTable(one, 3, 0, 12);
    finish.moveGroup(kWastePile, 0, 0);
    ASSERT_TRUE(finish.isOver());
    ASSERT_TRUE(finish.isAutoOver());
    // The queens lie on top and go up before their kings. Nothing is face down, so there are no
    // turn-ups among the passes or in the log.
    const auto passes = finish.autoFinish();
    EXPECT_EQ(passes.size(), 8u);
    EXPECT_TRUE(finish.isWon()) << finish;
    for (const auto& pass : passes) {
        EXPECT_EQ(pileStyleAt(pass.from), kPileTableau);
        EXPECT_EQ(pass.to, pass.cards[0].suit - 1);
        EXPECT_EQ(pass.scoreDelta, 180);
    }
    EXPECT_EQ(finish.moveLogs().size(), 1 + 8);  // logged like any other move
}

// Three foundations are full after the king of hearts is played, and the spades lie in pile 4 with
// the ace on top. The ace opens foundation 3 and the other twelve follow it.
TEST(SolitaireRules, AnAceLeftForTheFinishGoesToTheFirstEmptyFoundationOnly) {
    SolitairePiles piles;
    for (int rank = 1; rank <= 13; ++rank) {
        piles[0].push_back(up(rank, kSuitDiamond));
        piles[1].push_back(up(rank, kSuitClub));
    }
    for (int rank = 1; rank <= 13; ++rank) piles[2].push_back(up(rank, kSuitHeart));
    for (int rank = 13; rank >= 1; --rank) piles[4].push_back(up(rank, kSuitSpade));
    piles[kWastePile] = {piles[2].back()};
    piles[2].pop_back();
    SolitaireRules rules = withTable(piles);
    rules.moveGroup(kWastePile, 0, 2);
    ASSERT_TRUE(rules.isAutoOver());
    const auto passes = rules.autoFinish();
    ASSERT_EQ(passes.size(), 13u);
    EXPECT_EQ(passes[0], (SolitairePass{4, 3, {up(1, kSuitSpade)}, 180}));
    EXPECT_EQ(rules.pile(3).size(), 13u);
    EXPECT_TRUE(rules.isWon());
}

// The game counts as automatically over once the cards are face up and stock and waste are empty,
// whether or not they can be played. The five of clubs has no foundation to go to, so autoFinish
// must stop by itself and the game is not won.
TEST(SolitaireRules, AStuckTableSetByHandEndsTheFinishWithoutLooping) {
    SolitairePiles piles;
    piles[4] = {up(5, kSuitClub)};
    piles[kWastePile] = {up(1, kSuitHeart)};
    SolitaireRules rules = withTable(piles);
    rules.moveGroup(kWastePile, 0, 0);
    ASSERT_TRUE(rules.isAutoOver());
    EXPECT_TRUE(rules.autoFinish().empty());
    EXPECT_FALSE(rules.isWon());
}

}  // namespace
}  // namespace solitaire
