#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "games/four/rules/FourComputer.h"
#include "games/four/rules/FourMatch.h"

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
    const FourGrid d7 =
        fromPicture({"0000000", "0000000", "0000002", "0001001", "0121102", "1122212"});
    EXPECT_EQ(countPatterns(d7, 1), (FourPatterns{0, 1, 3, 0, 0}));
    EXPECT_EQ(evaluate(d7, 2), 12);
}

// Boards that tell the two diagonal scans apart: each is scored for both players, and the
// mirror image of a board need not score the same.
TEST(FourEvaluation, DiagonalScansDifferAtTheirLastCell) {
    struct Case {
        std::vector<std::string> rows;
        int player1, player2;
    };
    const Case cases[] = {
        // A falling two ending at the diagonal's last cell counts; the rising one does not.
        {{"0000000", "0000000", "1000000", "2100000", "2200000", "2200000"}, 6, 18},
        {{"0000000", "0000000", "0000001", "0000012", "0000022", "0000022"}, 0, 18},
        // A rising three closed by the opponent, the cell behind it empty and playable.
        {{"0000020", "0000120", "0001220", "0012220", "0022220", "0222220"}, 8, 60084},
        {{"0200000", "0210000", "0221000", "0222100", "0222200", "0222220"}, 8, 60052},
    };
    for (const Case& c : cases) {
        const FourGrid board = fromPicture(c.rows);
        EXPECT_EQ(evaluate(board, 1), c.player1) << board << " " << countPatterns(board, 1);
        EXPECT_EQ(evaluate(board, 2), c.player2) << board << " " << countPatterns(board, 2);
    }
    const FourGrid closedThree = fromPicture(cases[2].rows);
    EXPECT_EQ(countPatterns(closedThree, 1), (FourPatterns{0, 1, 0, 0, 1}));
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
                      // Two of the computer's at the bottom, open on both sides: a third
                      // beside them makes two threats the user cannot both stop.
                      SearchCase{"ForcesAWinTwoPliesAhead",
                                 {"0000000", "0000000", "0000000", "0000000", "0011000", "0022000"},
                                 {{4, 10000}, {4, 20000}, {4, 30000}}},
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
                                 {{3, 44}, {5, 0}, {3, 50}}},
                      SearchCase{"D7",
                                 {"0000000", "0000000", "0000002", "0001001", "0121102", "1122212"},
                                 {{4, -12}, {3, -72}, {3, -14}}},
                      // A win forced at the fourth ply: only the deepest search sees it.
                      SearchCase{"ForcedWinSeenByHard",
                                 {"0010000", "0020000", "0010000", "0010020", "1212212", "1121122"},
                                 {{4, 40}, {5, -8}, {6, 10000}}},
                      SearchCase{"AnotherForcedWinSeenByHard",
                                 {"0000000", "0000001", "0000002", "1001002", "1122001", "2122001"},
                                 {{4, 58}, {4, 14}, {5, 10000}}}),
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

// The board with the players' colours swapped: the search then plays for player 1.
FourGrid swapped(const FourGrid& grid) {
    std::vector<std::string> rows = grid.rows();
    for (std::string& row : rows)
        for (char& cell : row) cell = cell == '1' ? '2' : cell == '2' ? '1' : cell;
    return fromPicture(rows);
}

// One game: the opener drops into `opening` without a search, then player 2 plays the search
// at `level2` and player 1 the search at `level1` on the swapped board, until the game ends.
FourResult playOut(int level1, int level2, int opener, int opening) {
    FourMatch match(true, opener);
    match.drop(opening);
    while (!match.isOver()) {
        const int player = match.currentPlayer();
        const int column = player == 2 ? chooseColumn(match.grid(), level2).column
                                       : chooseColumn(swapped(match.grid()), level1).column;
        if (!match.drop(column)) {
            ADD_FAILURE() << "the search chose a full column on " << match.grid();
            return FourResult::None;
        }
    }
    return match.result();
}

struct Tally {
    int wins = 0;    // of the level playing player 2
    int losses = 0;  // its opponent's wins
    int draws = 0;
    bool operator==(const Tally&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Tally& t) {
    return out << t.wins << "-" << t.losses << " (" << t.draws << ")";
}

// Fourteen games, every opening column by either opener.
Tally tally(int level2, int level1) {
    Tally t;
    for (int opener = 1; opener <= 2; ++opener) {
        for (int opening = 0; opening < kColumns; ++opening) {
            const FourResult result = playOut(level1, level2, opener, opening);
            if (result == FourResult::Player2Won) ++t.wins;
            if (result == FourResult::Player1Won) ++t.losses;
            if (result == FourResult::Draw) ++t.draws;
        }
    }
    return t;
}

TEST(FourStrength, EachLevelBeatsTheLevelsBelowIt) {
    // Rows are the level of player 2, columns its opponent's.
    const Tally expected[3][3] = {
        {{}, {2, 9, 3}, {3, 11, 0}}, {{9, 2, 3}, {}, {4, 10, 0}}, {{11, 3, 0}, {10, 4, 0}, {}}};
    for (int a = 1; a <= 3; ++a) {
        for (int b = 1; b <= 3; ++b) {
            if (a == b) continue;
            const Tally t = tally(a, b);
            EXPECT_EQ(t, expected[a - 1][b - 1]) << "level " << a << " against " << b;
            if (a > b) {
                EXPECT_GT(t.wins, t.losses) << "level " << a << " against " << b;
            }
        }
    }
}

// Positions from seeded random play: wherever the computer can win at once, every level
// takes the rightmost winning column.
TEST(FourSearch, NeverMissesAWinInOne) {
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % kColumns;
    };
    int positions = 0;
    for (int game = 0; game < 200 && positions < 60; ++game) {
        FourMatch match(false, 1);
        while (!match.isOver()) {
            const FourGrid& grid = match.grid();
            if (match.currentPlayer() == 2) {
                int winning = -1;
                for (int c = kColumns - 1; c >= 0 && winning < 0; --c) {
                    FourGrid trial = grid;
                    const auto row = trial.drop(c, 2);
                    if (row && trial.completesLine(2, *row, c)) winning = c;
                }
                if (winning >= 0) {
                    ++positions;
                    for (int level = 1; level <= 3; ++level)
                        EXPECT_EQ(chooseColumn(grid, level).column, winning)
                            << "level " << level << " on " << grid;
                    break;
                }
            }
            const int column = static_cast<int>(next());
            if (!match.grid().canDrop(column)) continue;
            match.drop(column);
        }
    }
    EXPECT_GE(positions, 30);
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
