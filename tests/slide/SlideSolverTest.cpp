/*
 * Checks the solver's answers by playing them on a live game, then its two special results: an
 * empty list and no list at all.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "games/slide/rules/SlidePlay.h"
#include "games/slide/rules/SlideSolver.h"
#include "tests/slide/SlideTestRandom.h"

namespace slide {
namespace {

TEST(SlideSolver, SolvesShuffledBoardsOfEverySizeByLegalTaps) {
    for (int size = SlideBoard::kMinSize; size <= SlideBoard::kMaxSize; ++size) {
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            SlidePlay play(size, seededRandom(seed * 7919));
            SCOPED_TRACE(testing::Message() << "size " << size << " seed " << seed << "\n"
                                            << play.board());
            const auto taps = solveSlide(play.board());
            ASSERT_TRUE(taps);
            ASSERT_FALSE(taps->empty());
            for (size_t i = 0; i < taps->size(); ++i) {
                ASSERT_TRUE(play.tap((*taps)[i])) << "tap " << i << " " << (*taps)[i];
                // The win must come on the last tap and no sooner, so a solution that reaches the
                // solved board early fails here.
                ASSERT_EQ(play.finishTouch(), i + 1 == taps->size()) << "tap " << i;
            }
            EXPECT_TRUE(play.isWon());
        }
    }
}

TEST(SlideSolver, GivesNothingForASolvedBoardAndNoAnswerForAnUnsolvableOne) {
    EXPECT_EQ(solveSlide(SlideBoard(6)), std::vector<Cell>{});
    std::vector<int> cells(25);
    std::iota(cells.begin(), cells.end(), 1);
    // Swapping only tiles 4 and 5, with the hole left in the last cell, is an odd permutation that
    // no slides can undo.
    std::swap(cells[3], cells[4]);
    EXPECT_FALSE(solveSlide(*SlideBoard::fromCells(5, cells)));
}

}  // namespace
}  // namespace slide
