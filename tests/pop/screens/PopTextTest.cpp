// Localised formats of the star popping texts come from the string table: a translation with a
// stray conversion, a number too many or too few, or one too long for its buffer is filled
// safely.

#include <gtest/gtest.h>

#include <string>

#include "games/pop/PopUi.h"
#include "tests/shell/ShellRun.h"

namespace pop {
namespace {

TEST(PopTexts, DamagedFormatsAreFilledSafelyAndKeptWithinTheirBuffer) {
    shelltest::TempFolder folder("pop-texts");
    folder.write(
        "en.lproj/language.plist",
        shelltest::stringTable({{"pop_game_pop", "%s: %d stars %n"},
                                {"pop_target_start", "Stage %d"},
                                {"pop_target_end", "Bonus %d, %d left, %d more"},
                                {"pop_target_t", "The target of this stage is %d points"}}));
    shelltest::ShellRun run({1080, 2340}, folder.path().string());
    run.files().setSearchFolders({"en.lproj"});

    EXPECT_EQ(popText("pop_game_pop", {3, 45}), "%s: 3 stars %n");
    EXPECT_EQ(popText("pop_target_start", {4, 6000}), "Stage 4");
    EXPECT_EQ(popText("pop_target_end", {1980, 2}), "Bonus 1980, 2 left, %d more");
    EXPECT_EQ(popText("pop_target_t", {123456}),
              std::string("The target of this stage is 123456 points").substr(0, 31));
    // A missing key gives an empty text, not a crash.
    EXPECT_EQ(popText("pop_missing", {1}), "");
}

}  // namespace
}  // namespace pop
