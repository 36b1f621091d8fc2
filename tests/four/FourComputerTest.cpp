#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "games/four/rules/FourComputer.h"

namespace four {
namespace {

// Only the listed discs of one player on an empty board.
FourGrid withDiscs(int player, const std::vector<FourCell>& cells) {
    std::vector<std::string> rows(kRows, std::string(kColumns, '0'));
    for (const FourCell& cell : cells)
        rows[cell.row][cell.column] = static_cast<char>('0' + player);
    auto parsed = FourGrid::fromRows(rows);
    EXPECT_TRUE(parsed.has_value());
    return parsed.value_or(FourGrid{});
}

FourGrid fromPicture(const std::vector<std::string>& rows) {
    auto parsed = FourGrid::fromRows(rows);
    EXPECT_TRUE(parsed.has_value());
    return parsed.value_or(FourGrid{});
}

struct EvalCase {
    const char* name;
    std::vector<FourCell> discs;
    int score;
};

class FourEvaluation : public ::testing::TestWithParam<EvalCase> {};

TEST_P(FourEvaluation, ScoresOnePlayersDiscs) {
    const EvalCase& c = GetParam();
    const FourGrid board = withDiscs(1, c.discs);
    EXPECT_EQ(evaluate(board, 1), c.score) << board << " " << countPatterns(board, 1);
    EXPECT_EQ(evaluate(board, 2), 0) << board;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, FourEvaluation,
    ::testing::Values(EvalCase{"Empty", {}, 0}, EvalCase{"OneDisc", {{5, 3}}, 0},
                      EvalCase{"TwoAtTheBottom", {{5, 2}, {5, 3}}, 6},
                      EvalCase{"ThreeAtTheLeftEdge", {{5, 0}, {5, 1}, {5, 2}}, 8},
                      EvalCase{"ThreeOpenBothEnds", {{5, 1}, {5, 2}, {5, 3}}, 160},
                      EvalCase{"ThreeInAColumn", {{5, 3}, {4, 3}, {3, 3}}, 8},
                      EvalCase{"ThreeWithAGap", {{5, 1}, {5, 3}, {5, 4}}, 14},
                      EvalCase{"Four", {{5, 0}, {5, 1}, {5, 2}, {5, 3}}, 10000}),
    [](const auto& info) { return std::string(info.param.name); });

// Mixed positions, scored pattern by pattern.
TEST(FourEvaluation, CountsPatternsOnMixedBoards) {
    const FourGrid d2 =
        fromPicture({"0000000", "0000000", "0200000", "0200000", "0100110", "1222110"});
    EXPECT_EQ(countPatterns(d2, 1), (FourPatterns{0, 0, 5, 0, 0}));
    EXPECT_EQ(countPatterns(d2, 2), (FourPatterns{0, 0, 2, 0, 0}));
    const FourGrid d5 =
        fromPicture({"0000000", "0000000", "0000000", "0010000", "0110020", "1120022"});
    EXPECT_EQ(countPatterns(d5, 1), (FourPatterns{0, 1, 4, 0, 0}));
    EXPECT_EQ(countPatterns(d5, 2), (FourPatterns{0, 0, 3, 0, 0}));
    const FourGrid d6 =
        fromPicture({"0000000", "0000000", "0000000", "2000100", "2000200", "1102110"});
    EXPECT_EQ(evaluate(d6, 1), 0);
    EXPECT_EQ(evaluate(d6, 2), 12);
}

struct SearchCase {
    const char* name;
    std::vector<std::string> rows;
    FourChoice byLevel[3];
};

class FourSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(FourSearch, ChoosesTheFixturesColumnAtEveryLevel) {
    const SearchCase& c = GetParam();
    const FourGrid board = fromPicture(c.rows);
    for (int level = 1; level <= 3; ++level) {
        EXPECT_EQ(chooseColumn(board, level), c.byLevel[level - 1])
            << "level " << level << " on " << board;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, FourSearch,
    ::testing::Values(SearchCase{"OneUserDisc",
                                 {"0000000", "0000000", "0000000", "0000000", "0000000", "0001000"},
                                 {{6, 0}, {6, -12}, {5, 0}}},
                      // The computer's open three at the bottom, covered above: it completes it.
                      SearchCase{"TakesTheWin",
                                 {"0000000", "0000000", "0000000", "0100000", "0111000", "0222000"},
                                 {{4, 30000}, {4, 40000}, {4, 50000}}},
                      // The user's open three cannot be stopped: the rightmost of the equal moves.
                      SearchCase{"LostEitherWay",
                                 {"0000000", "0000000", "0000000", "0000000", "0220000", "0111000"},
                                 {{6, -20000}, {6, -30000}, {6, -40000}}},
                      SearchCase{"D1",
                                 {"0000000", "0100000", "0200000", "0100000", "0200000", "1221112"},
                                 {{3, 12}, {2, -6}, {2, 32}}},
                      SearchCase{"D2",
                                 {"0000000", "0000000", "0200000", "0200000", "0100110", "1222110"},
                                 {{1, 14}, {2, -14}, {2, 14}}},
                      SearchCase{"D3",
                                 {"0000000", "0000000", "0000000", "0000000", "0000000", "1120102"},
                                 {{4, 6}, {6, -12}, {2, 12}}},
                      SearchCase{"D4",
                                 {"0000000", "0000000", "0000000", "0000020", "0010010", "0210012"},
                                 {{6, 0}, {6, -20}, {2, 6}}},
                      SearchCase{"D5",
                                 {"0000000", "0000000", "0000000", "0010000", "0110020", "1120022"},
                                 {{5, -10}, {3, -34}, {3, 0}}},
                      SearchCase{"D6",
                                 {"0000000", "0000000", "0000000", "2000100", "2000200", "1102110"},
                                 {{3, 44}, {5, 0}, {3, 50}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FourSearch, BlocksTheUsersImmediateWin) {
    // The user threatens (5,3) only; every other move loses at once.
    const FourGrid board =
        fromPicture({"0000000", "0000000", "0000000", "0000000", "2200000", "1110000"});
    for (int level = 1; level <= 3; ++level) {
        EXPECT_EQ(chooseColumn(board, level).column, 3) << "level " << level;
    }
}

TEST(FourSearch, OfTwoImmediateWinsTakesTheRightmost) {
    // Three of the computer's in column 1 and in column 5, the user's discs elsewhere.
    const FourGrid board =
        fromPicture({"0000000", "0000000", "0200020", "0200020", "1201121", "1211121"});
    for (int level = 1; level <= 3; ++level) {
        const FourChoice choice = chooseColumn(board, level);
        EXPECT_EQ(choice, (FourChoice{5, (level + 2) * kWinScore})) << "level " << level;
    }
}

TEST(FourSearch, FillingTheBoardWithoutALineScoresAFullBoard) {
    const FourGrid board =
        fromPicture({"1221120", "2112211", "1221122", "2112211", "1221122", "2112211"});
    EXPECT_EQ(chooseColumn(board, 1), (FourChoice{6, kFullBoardScore}));
}

TEST(FourSearch, LeavesTheBoardAsItFoundIt) {
    const FourGrid board =
        fromPicture({"0000000", "0000000", "0000000", "0010000", "0110020", "1120022"});
    const FourGrid copy = board;
    chooseColumn(board, 3);
    EXPECT_EQ(board, copy);
}

TEST(FourSearch, DepthFollowsTheLevelAndStaysInRange) {
    EXPECT_EQ(searchDepth(1), 3);
    EXPECT_EQ(searchDepth(2), 4);
    EXPECT_EQ(searchDepth(3), 5);
    EXPECT_EQ(searchDepth(0), 3);
    EXPECT_EQ(searchDepth(9), 5);
}

TEST(FourFirstMove, TakesTheDrawModuloSeven) {
    std::vector<uint32_t> draws{0, 6, 7, 13, 0xFFFFFFFFu};
    size_t next = 0;
    const auto random = [&] { return draws[next++]; };
    std::vector<int> columns;
    for (size_t k = 0; k < draws.size(); ++k) columns.push_back(firstColumn(random));
    EXPECT_EQ(columns, (std::vector<int>{0, 6, 0, 6, 3}));
}

}  // namespace
}  // namespace four
