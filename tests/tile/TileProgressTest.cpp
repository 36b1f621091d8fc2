/*
 * Checks the tile game's rules around a single play: what a reward adds to the item counts, what a
 * win records and opens, how a map's size sets the scale and place of its tiles, and which maps
 * are faulted. The functions take what they need as arguments, so the table rows do not depend on
 * one another. The exception to pure input and output is applyTileReward, which changes the counts
 * it is given and also returns what it granted.
 */
#include <gtest/gtest.h>

#include "games/tile/rules/TileItems.h"
#include "games/tile/rules/TileLayout.h"
#include "games/tile/rules/TileMapRules.h"
#include "games/tile/rules/TileProgress.h"
#include "tests/tile/TileFixtures.h"

namespace tile {
namespace {

TEST(TileRewards, EachKindPaysItsItem) {
    struct Case {
        int kind;
        TileItemCounts after;
        TileRewardGrant grant;
    };
    // The counts are undo, hint and shuffle in that order and start at 6 each, as the tray slot
    // row shows by leaving them alone. An unknown kind such as 17 is treated like kTileRewardNone
    // and pays one of each item.
    const Case cases[] = {
        {kTileRewardTraySlot, {6, 6, 6}, {true, false, false, false}},
        {kTileRewardUndo, {9, 6, 6}, {false, true, false, false}},
        {kTileRewardHint, {6, 11, 6}, {false, false, true, false}},
        {kTileRewardShuffle, {6, 6, 9}, {false, false, false, true}},
        {kTileRewardNone, {7, 7, 7}, {false, true, true, true}},
        {17, {7, 7, 7}, {false, true, true, true}},
    };
    for (const Case& c : cases) {
        TileItemCounts counts;
        EXPECT_EQ(applyTileReward(c.kind, kTileRewardAmount, counts), c.grant) << c.kind;
        EXPECT_EQ(counts, c.after) << c.kind;
    }
    EXPECT_EQ(tileRewardItem(kTileRewardUndo), 1);
    EXPECT_EQ(tileRewardItem(kTileRewardHint), 2);
    EXPECT_EQ(tileRewardItem(kTileRewardShuffle), 3);
    // The tray slot raises no item count, so it answers 0, outside the item numbers 1 to 3.
    EXPECT_EQ(tileRewardItem(kTileRewardTraySlot), 0);
    EXPECT_EQ(tileItemBadge(6), "6");
    EXPECT_EQ(tileItemBadge(0), "+");
    EXPECT_EQ(tileItemBadge(-1), "+");
}

// Counts at the top of their range stay there.
TEST(TileRewards, CountsAtTheirLimitStayThere) {
    constexpr int kMax = 2147483647;
    for (int kind : {kTileRewardUndo, kTileRewardHint, kTileRewardShuffle, kTileRewardNone}) {
        // hint starts one below the limit, so a raise has to stop at the limit instead of passing
        // it. Overflow of a signed int would be undefined behaviour.
        TileItemCounts counts{kMax, kMax - 1, kMax};
        applyTileReward(kind, kTileRewardAmount, counts);
        EXPECT_EQ(counts.undo, kMax) << kind;
        // A lower bound fits all four kinds: undo and shuffle rewards leave hint at kMax - 1,
        // while the other two raise it.
        EXPECT_GE(counts.hint, kMax - 1) << kind;
        EXPECT_EQ(counts.reset, kMax) << kind;
    }
}

TEST(TileProgress, AFirstWinOpensTheNextLevelOrSceneAndALaterOneOnlyRaisesTheBest) {
    struct Case {
        int scene, level, score, best;
        TileWinRecord record;
    };
    // A best of 0 stands for a level not won before. {0, 5, 120, 0} gains 120 and opens scene 0,
    // level 6, while {2, 10, 200, 150} gains 200 - 150 = 50 and opens nothing, shown as -1, -1. A
    // first win on the last level also opens nothing, and a score equal to the best records
    // nothing.
    const Case cases[] = {
        {0, 5, 120, 0, {true, 120, 0, 6, false}},     {1, 59, 90, 0, {true, 90, 2, 0, true}},
        {4, 59, 90, 0, {true, 90, -1, -1, false}},    {2, 10, 100, 150, {false, 0, -1, -1, false}},
        {2, 10, 200, 150, {true, 50, -1, -1, false}}, {2, 10, 150, 150, {false, 0, -1, -1, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(recordTileWin(c.scene, c.level, c.score, c.best), c.record)
            << c.scene << "/" << c.level << " score " << c.score << " best " << c.best;
    }
    EXPECT_EQ(nextTileLevel(2, 59), (TileLevelRef{3, 0}));
    // Moving on from the last level wraps to the very first, although recording a win there opens
    // no level.
    EXPECT_EQ(nextTileLevel(4, 59), (TileLevelRef{0, 0}));
    EXPECT_EQ(nextTileLevel(0, 7), (TileLevelRef{0, 8}));
    // Scene and level count from 0 and the shown number from 1, with 60 levels to a scene: 2 * 60
    // + 0 + 1 = 121.
    EXPECT_EQ(tileLevelNumber(2, 0), 121);
    EXPECT_EQ(tileLevelNumber(4, 59), 300);
}

TEST(TileLayout, ScaleAndStepFollowTheMapSize) {
    EXPECT_EQ(tileMetrics(16, 16), (TileMetrics{0.8f, 15, 6}));
    EXPECT_EQ(tileMetrics(18, 18), (TileMetrics{0.7f, 14, 8}));
    EXPECT_EQ(tileMetrics(16, 20), (TileMetrics{0.7f, 14, 10}));
    EXPECT_EQ(tileMetrics(22, 20), (TileMetrics{0.6f, 12, 10}));
    EXPECT_EQ(tileMetrics(20, 17), (TileMetrics{0.65f, 13, 10}));
    // A 17-column map gets no metrics at all, so a result may be dereferenced only for a size
    // known to have them, such as the 16 x 16 used below.
    EXPECT_FALSE(tileMetrics(17, 16));

    const TileMetrics m = *tileMetrics(16, 16);
    const TileView view{1000, 2000, 160, 160};
    const TilePlacement low = placeTile(m, 16, 16, {1, 4, 6}, true, view);
    const TilePlacement high = placeTile(m, 16, 16, {3, 4, 6}, true, view);
    // Layers 1 and 3 are two steps of 15 apart, so 30 units. Without stacking, layer 3 lies level
    // with layer 1, as the next check shows.
    EXPECT_FLOAT_EQ(high.y - low.y, 2 * m.step) << "a stacked level raises each layer a step";
    EXPECT_FLOAT_EQ(placeTile(m, 16, 16, {3, 4, 6}, false, view).y, low.y);
    EXPECT_EQ(high.z, 9 + 4 + 6);
    // A full row (columns 0 .. cols - 2) comes out centred to within a unit.
    const TilePlacement left = placeTile(m, 16, 16, {1, 0, 14}, false, view);
    const TilePlacement right = placeTile(m, 16, 16, {1, 14, 14}, false, view);
    // The first and last tile of a full row mirror each other about the middle, so their x values
    // add up to the view's width of 1000.
    EXPECT_NEAR(left.x + right.x, view.width, 1.0);
    EXPECT_FLOAT_EQ(left.boardBaseY, (2000 - 0.5f * 0.8f * 6 * 160) / 2);
}

TEST(TileMapRules, UnplayableMapsAreFaulted) {
    // Sets tiles on every second column and row so that none overlap, cols / 2 to a row. With 16
    // columns, tile 9 lands at column 2 * (9 % 8) = 2 and row 2 * (9 / 8) = 2.
    auto gridWith = [](int cols, int tiles) {
        TileGrid grid(1, cols, 20);
        for (int i = 0; i < tiles; ++i)
            grid.set(1, 2 * (i % (cols / 2)), 2 * (i / (cols / 2)), true);
        return grid;
    };
    struct Case {
        int cols, tiles, kinds;
        size_t faults;
    };
    // The sound rows have three tiles to a kind. 47 is not a multiple of three, 45 tiles make only
    // 15 triples for 16 kinds, and 44 tiles for 15 kinds fail on both counts. An empty map is
    // reported once, with no second fault for its kinds.
    const Case cases[] = {{16, 48, 16, 0}, {22, 69, 23, 0}, {17, 48, 16, 1}, {16, 47, 15, 1},
                          {16, 45, 16, 1}, {16, 44, 15, 2}, {16, 0, 5, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(tileMapFaults(gridWith(c.cols, c.tiles), c.kinds).size(), c.faults)
            << c.cols << " cols " << c.tiles << " tiles " << c.kinds << " kinds";
    }
    EXPECT_EQ(tileMapFaults(TileGrid(), 5).size(), 1u);
}

TEST(TileMapRules, LayoutRulesCatchOverlapOffCentreAndHiddenTiles) {
    using test::gridOf;
    // A 16-column map of 16 rows: the lowest layer must span columns c and 14 - c and reach
    // row 14.
    auto map = [](std::vector<std::string> low, std::vector<std::string> high) {
        low.resize(16, std::string(16, '.'));
        high.resize(16, std::string(16, '.'));
        return gridOf({low, high});
    };
    std::vector<std::string> base(16, std::string(16, '.'));
    base[12] = "#.#.#.#.#.#.#.#.";
    base[14] = "#.#.#.#.#.#.#.#.";
    struct Case {
        const char* what;
        std::vector<std::string> low, high;
        bool stacked;
        const char* fault;  // a word of the expected fault, or "" for none
    };
    std::vector<std::string> top(16, std::string(16, '.'));
    // Shifted by one column and one row against the base, these tiles leave part of each tile
    // beneath them in view.
    top[13] = ".#.#............";
    std::vector<std::string> onTop(16, std::string(16, '.'));
    // Lies exactly over the base tile at column 0, row 14 and hides all of it, which only a
    // stacked level allows.
    onTop[14] = "#...............";
    std::vector<std::string> overlap = base;
    // A tile spans two columns and two rows, so one at column 3, row 13 cuts into its neighbours
    // at columns 2 and 4 of the same layer.
    overlap[13] = "...#............";
    std::vector<std::string> offCentre(16, std::string(16, '.'));
    // Starts at column 0 but ends at 12, where a centred layer would have to end at 14.
    offCentre[14] = "#.#.#.#.#.#.#...";
    std::vector<std::string> high(16, std::string(16, '.'));
    high[12] = "#...............";
    std::vector<std::string> outside(16, std::string(16, '.'));
    outside[15] = ".#..............";
    const Case cases[] = {
        {"sound", base, top, false, ""},
        {"tower in a stacked level", base, onTop, true, ""},
        {"tower elsewhere", base, onTop, false, "hides"},
        {"overlap within a layer", overlap, top, false, "overlaps"},
        {"off centre", offCentre, top, false, "centred"},
        {"bottom row pair unused", high, std::vector<std::string>(16, std::string(16, '.')), false,
         "row"},
        {"outside the lowest layer", base, outside, false, "outside"},
    };
    for (const Case& c : cases) {
        const auto faults = tileLayoutFaults(map(c.low, c.high), c.stacked);
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(faults.empty()) << c.what << ": " << (faults.empty() ? "" : faults[0]);
        } else {
            // One map can break several rules, so the expected word may stand in any of the
            // faults, and further faults do not fail the case.
            bool found = false;
            for (const auto& f : faults) found |= f.find(c.fault) != std::string::npos;
            EXPECT_TRUE(found) << c.what;
        }
    }
}

}  // namespace
}  // namespace tile
