// Placing pieces: the filled cells, the full lines and their order, clearing, points, the
// refill of the trough and the end of the game.

#include <gtest/gtest.h>

#include <algorithm>

#include "games/hex/rules/HexPlay.h"
#include "games/hex/rules/HexShape.h"
#include "tests/hex/FakeRandom.h"

namespace hex {
namespace {

constexpr int kSingle = 24;  // the one-hexagon piece, drawn at offset (2, 2)

HexCell singleAnchor(HexCell cell) {
    return {cell.row - 2, cell.column - 2};
}

HexGrid gridWith(const std::vector<HexCell>& filled, int type = 5) {
    HexGrid grid;
    for (HexCell cell : filled) grid.fill(cell, type);
    return grid;
}

// Every cell of the given lines but `except`.
std::vector<HexCell> linesBut(std::initializer_list<std::pair<HexCell, HexAxis>> lines,
                              std::vector<HexCell> except) {
    std::vector<HexCell> cells;
    for (auto [through, axis] : lines)
        for (HexCell cell : lineThrough(through, axis))
            if (std::find(except.begin(), except.end(), cell) == except.end() &&
                std::find(cells.begin(), cells.end(), cell) == cells.end())
                cells.push_back(cell);
    return cells;
}

struct LineSeen {
    HexAxis axis;
    size_t size;
    int points;
    bool operator==(const LineSeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LineSeen& line) {
    return out << line.axis << " of " << line.size << " +" << line.points;
}

TEST(HexPlacement, ClearsFullLinesAlongEachAxisAndSeveralAtOnce) {
    struct Case {
        const char* name;
        std::vector<HexCell> before;
        int type;
        HexCell anchor;
        std::vector<LineSeen> lines;
        int points;
    };
    const Case cases[] = {
        {"row of five",
         linesBut({{{0, 0}, HexAxis::Row}}, {{0, 4}}),
         kSingle,
         singleAnchor({0, 4}),
         {{HexAxis::Row, 5, 140}},
         140},
        {"row of nine",
         linesBut({{{4, 0}, HexAxis::Row}}, {{4, 6}}),
         kSingle,
         singleAnchor({4, 6}),
         {{HexAxis::Row, 9, 220}},
         220},
        {"column of five",
         linesBut({{{8, 8}, HexAxis::Column}}, {{6, 8}}),
         kSingle,
         singleAnchor({6, 8}),
         {{HexAxis::Column, 5, 140}},
         140},
        {"column of eight",
         linesBut({{{0, 3}, HexAxis::Column}}, {{0, 3}}),
         kSingle,
         singleAnchor({0, 3}),
         {{HexAxis::Column, 8, 200}},
         200},
        {"diagonal of six",
         linesBut({{{0, 3}, HexAxis::Diagonal}}, {{3, 6}}),
         kSingle,
         singleAnchor({3, 6}),
         {{HexAxis::Diagonal, 6, 160}},
         160},
        {"diagonal of nine",
         linesBut({{{0, 0}, HexAxis::Diagonal}}, {{8, 8}}),
         kSingle,
         singleAnchor({8, 8}),
         {{HexAxis::Diagonal, 9, 220}},
         220},
        {"column then row through one cell",
         linesBut({{{4, 4}, HexAxis::Column}, {{4, 4}, HexAxis::Row}}, {{4, 4}}),
         kSingle,
         singleAnchor({4, 4}),
         {{HexAxis::Column, 9, 220}, {HexAxis::Row, 9, 295}},
         515},
        {"all three axes through one cell",
         linesBut({{{4, 4}, HexAxis::Column}, {{4, 4}, HexAxis::Diagonal}, {{4, 4}, HexAxis::Row}},
                  {{4, 4}}),
         kSingle,
         singleAnchor({4, 4}),
         {{HexAxis::Column, 9, 220}, {HexAxis::Diagonal, 9, 295}, {HexAxis::Row, 9, 370}},
         885},
        // Type 2 fills (0,2) (0,3) (1,2) (1,3): row 0 completes on its second cell, row 1 on
        // its fourth.
        {"two rows completed by different cells",
         linesBut({{{0, 0}, HexAxis::Row}, {{1, 0}, HexAxis::Row}},
                  {{0, 2}, {0, 3}, {1, 2}, {1, 3}}),
         2,
         {-2, 0},
         {{HexAxis::Row, 5, 140}, {HexAxis::Row, 6, 235}},
         375},
        // Type 8 lies along row 4: it completes row 4 once and the four columns it crosses.
        {"a straight piece completing its row and the columns it crosses",
         linesBut({{{4, 0}, HexAxis::Row},
                   {{0, 0}, HexAxis::Column},
                   {{0, 1}, HexAxis::Column},
                   {{0, 2}, HexAxis::Column},
                   {{0, 3}, HexAxis::Column}},
                  {{4, 0}, {4, 1}, {4, 2}, {4, 3}}),
         8,
         {2, 0},
         {{HexAxis::Column, 5, 140},
          {HexAxis::Column, 6, 235},
          {HexAxis::Column, 7, 330},
          {HexAxis::Column, 8, 425},
          {HexAxis::Row, 9, 520}},
         1650},
        {"no line", {}, 13, {3, 3}, {}, 40},
        {"no line for a single hexagon", {}, kSingle, {0, 0}, {}, 40},
    };
    for (const Case& c : cases) {
        HexGrid grid = gridWith(c.before);
        const auto placement = placePiece(grid, c.type, c.anchor);
        ASSERT_TRUE(placement) << c.name;
        std::vector<LineSeen> seen;
        for (const HexClearedLine& line : placement->lines)
            seen.push_back({line.axis, line.cells.size(), line.points});
        EXPECT_EQ(seen, c.lines) << c.name;
        EXPECT_EQ(placement->points, c.points) << c.name;
        EXPECT_EQ(placement->filled, *HexGrid().cellsFor(c.type, c.anchor)) << c.name;

        // Every cell of a cleared line is empty afterwards and freed once; the rest stays.
        for (HexCell cell : placement->freed) EXPECT_FALSE(grid.isFilled(cell)) << c.name;
        std::vector<HexCell> sortedFreed = placement->freed;
        std::sort(sortedFreed.begin(), sortedFreed.end());
        EXPECT_EQ(std::adjacent_find(sortedFreed.begin(), sortedFreed.end()), sortedFreed.end())
            << c.name;
        const size_t filledBefore = c.before.size() + placement->filled.size();
        EXPECT_EQ(static_cast<size_t>(grid.filledCount()), filledBefore - sortedFreed.size())
            << c.name << grid;
    }
}

TEST(HexPlacement, FillsWithThePieceTypeAndShowsPointsAtTheRightCell) {
    HexGrid grid = gridWith(linesBut({{{0, 0}, HexAxis::Row}}, {{0, 4}}));
    const auto cleared = placePiece(grid, kSingle, singleAnchor({0, 4}));
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->lines[0].cells,
              (std::vector<HexCell>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}));
    EXPECT_EQ(cleared->hintCell(), (HexCell{0, 2}));  // the third cell of the first line
    EXPECT_EQ(grid.filledCount(), 0);

    const auto placed = placePiece(grid, 13, {3, 3});
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->hintCell(), (HexCell{4, 5}));  // the first filled cell
    for (HexCell cell : placed->filled) EXPECT_EQ(grid.typeAt(cell), 13);
}

TEST(HexPlacement, AMissChangesNothing) {
    const HexGrid start = gridWith({{4, 4}});
    struct Case {
        const char* name;
        int type;
        HexCell anchor;
    };
    const Case cases[] = {
        {"over a filled cell", kSingle, singleAnchor({4, 4})},
        {"partly off the board", 8, {-2, 2}},  // (0, 5) is not a board cell
        {"off the grid", 7, {6, 0}},
        {"not a piece type", -1, {0, 0}},
    };
    for (const Case& c : cases) {
        HexGrid grid = start;
        EXPECT_FALSE(placePiece(grid, c.type, c.anchor)) << c.name;
        EXPECT_EQ(grid, start) << c.name;
    }

    test::ScriptedRandom random;
    HexPlay play(start, {kSingle, 8, 7});
    const HexPlay before = play;
    EXPECT_FALSE(play.place({0, singleAnchor({4, 4})}, random));
    EXPECT_FALSE(play.place({3, {0, 0}}, random));
    EXPECT_FALSE(play.place({-1, {0, 0}}, random));
    EXPECT_EQ(play, before);
    EXPECT_TRUE(random.seeds.empty());  // a miss draws nothing
}

TEST(HexPlay, ANewGameDrawsThreePiecesFromLeftToRight) {
    test::ScriptedRandom random;
    random.queueDrawOf(44);  // 13
    random.queueDrawOf(0);   // 24
    random.queueDrawOf(10);  // 8
    const HexPlay play = HexPlay::newGame(random);
    EXPECT_EQ(play.trough(), (HexTrough{13, 24, 8}));
    EXPECT_EQ(play.grid(), HexGrid());
    EXPECT_EQ(random.seeds.size(), 3u);
    for (int slot = 0; slot < kHexTroughSize; ++slot) EXPECT_TRUE(play.canPlace(slot));
}

TEST(HexPlay, APlacementRefillsItsSlotAndTheTargetsMatchIt) {
    test::ScriptedRandom random;
    random.queueDrawOf(8);  // 6
    HexPlay play(HexGrid(), {2, 7, kSingle});
    const HexMove move{1, {0, -1}};
    const auto targets = play.targets(move);
    ASSERT_TRUE(targets);
    const auto placement = play.place(move, random);
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->filled, *targets);
    EXPECT_EQ(placement->type, 7);
    EXPECT_EQ(placement->slot, 1);
    EXPECT_EQ(placement->newType, 6);
    EXPECT_EQ(play.trough(), (HexTrough{2, 6, kSingle}));
    EXPECT_FALSE(play.targets(move));  // those cells are taken now
}

TEST(HexPlay, IsOverWhenNoWaitingPieceFitsAnywhere) {
    HexGrid onlyRowZero;
    for (HexCell cell : allBoardCells())
        if (cell.row > 0) onlyRowZero.fill(cell, 0);
    HexGrid full = onlyRowZero;
    for (int j = 0; j < 5; ++j) full.fill({0, j}, 0);
    HexGrid oneFree = full;
    oneFree.empty({8, 8});

    struct Case {
        const char* name;
        HexGrid grid;
        HexTrough trough;
        bool over;
    };
    const Case cases[] = {
        {"empty board", HexGrid(), {0, 1, 2}, false},
        {"row 0 free, a straight row piece waits", onlyRowZero, {0, 1, 8}, false},
        {"row 0 free, only bent pieces wait", onlyRowZero, {0, 1, 7}, true},
        {"one cell free, the single hexagon waits", oneFree, {3, kSingle, 3}, false},
        {"one cell free, no single hexagon", oneFree, {3, 4, 5}, true},
        {"full board", full, {kSingle, kSingle, kSingle}, true},
    };
    for (const Case& c : cases) {
        const HexPlay play(c.grid, c.trough);
        EXPECT_EQ(play.isOver(), c.over) << c.name;
    }
}

// Seeded games played to the end by always taking the first fitting place: the rules hold
// at every step, and a seed always gives the same game.
std::vector<HexPlacement> playOut(uint32_t seed) {
    test::SeededRandom random(seed);
    HexPlay play = HexPlay::newGame(random);
    std::vector<HexPlacement> placements;
    while (!play.isOver()) {
        std::optional<HexMove> move;
        for (int slot = 0; slot < kHexTroughSize && !move; ++slot)
            for (int i = -3; i < 9 && !move; ++i)
                for (int j = -3; j < 9 && !move; ++j)
                    if (play.targets({slot, {i, j}})) move = HexMove{slot, {i, j}};
        if (!move) ADD_FAILURE() << "not over but nothing fits" << play;
        if (!move) break;
        const HexGrid before = play.grid();
        const auto placement = play.place(*move, random);
        if (!placement) ADD_FAILURE() << "a fitting move missed: " << *move << play;
        if (!placement) break;
        int linePointsSum = 0;
        for (const auto& line : placement->lines) linePointsSum += line.points;
        EXPECT_EQ(placement->points, placement->lines.empty() ? 40 : linePointsSum);
        for (HexAxis axis : kHexAxes)
            for (HexCell cell : allBoardCells())
                EXPECT_FALSE(play.grid().isLineFull(cell, axis)) << "full line left" << play;
        EXPECT_EQ(play.grid().filledCount(), before.filledCount() +
                                                 static_cast<int>(placement->filled.size()) -
                                                 static_cast<int>(placement->freed.size()));
        placements.push_back(*placement);
        if (placements.size() > 2000) break;
    }
    return placements;
}

TEST(HexPlay, SeededGamesKeepTheRulesAndRepeat) {
    for (uint32_t seed : {1u, 7u, 20260101u}) {
        const auto game = playOut(seed);
        EXPECT_GT(game.size(), 10u) << "seed " << seed;
        EXPECT_LT(game.size(), 2000u) << "seed " << seed;
        EXPECT_EQ(playOut(seed), game) << "seed " << seed;
    }
}

}  // namespace
}  // namespace hex
