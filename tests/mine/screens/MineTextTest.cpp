// Localised formats of the mine sweeping texts come from the string table: a translation
// with a stray conversion or a missing number, or one too long, is filled safely.

#include <gtest/gtest.h>

#include "games/mine/MineStats.h"
#include "games/mine/MineStyle.h"
#include "tests/shell/ShellRun.h"

namespace mine {
namespace {

TEST(MineTexts, DamagedFormatsAreFilledSafelyAndKeptWithinTheirBuffer) {
    shelltest::TempFolder folder("mine-texts");
    folder.write("en.lproj/language.plist",
                 shelltest::stringTable({{"mine_cost", "%s took %d s %n"},
                                         {"mine_stats1", "Best %d of %d"},
                                         {"mine_stats2", "%d"},
                                         {"mine_number", "a rather long text: %d by %d with %d"},
                                         {"mine_level2", "Level two"}}));
    shelltest::ShellRun run({1080, 2340}, folder.path().string());
    run.files().setSearchFolders({"en.lproj"});

    EXPECT_EQ(mineFormat("mine_cost", {1234}), "%s took 1234 s %n");
    EXPECT_EQ(MineStats::valueText(0, 37), "Best 37 of %d");
    EXPECT_EQ(MineStats::valueText(3, 5), "5");
    EXPECT_EQ(MineStats::valueText(1, 0), "--");
    const std::string size = mineFormat("mine_number", {30, 24, 475});
    EXPECT_EQ(size, std::string("a rather long text: 30 by 24 with 475").substr(0, 31));
    EXPECT_EQ(levelName(1), "Level two");
    // A missing key gives an empty text, not a crash.
    EXPECT_EQ(mineFormat("mine_missing", {1}), "");
}

}  // namespace
}  // namespace mine
