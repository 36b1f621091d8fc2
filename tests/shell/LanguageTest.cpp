// Display texts come from the string table of the first folder in the lookup order.

#include <gtest/gtest.h>

#include "ShellRun.h"
#include "shell/Language.h"

using shell::Language;
using shelltest::stringTable;

// The same key is asked for under four folder lists, and each table holds a different text for it.
// A table kept from the list before would therefore show at once.
TEST(Language, TheLanguageFolderFirstDecidesWhichTableIsFound) {
    shelltest::TempFolder folder;
    folder.write("en.lproj/language.plist",
                 stringTable({{"main1", "Sliding"}, {"main_font", "lato.ttf"}}));
    folder.write("zh-Hans.lproj/language.plist", stringTable({{"main1", "数字滑块"}}));
    folder.write("language.plist", stringTable({{"main1", "root"}}));
    folder.write("fonts/language.plist", stringTable({{"main1", "fonts"}}));
    shelltest::ShellRun run({1080, 2340}, folder.path());

    run.files().setSearchFolders({"zh-Hans.lproj", "fonts"});
    EXPECT_EQ(Language::getStringByKey("main1"), "数字滑块");
    run.files().setSearchFolders({"en.lproj", "fonts"});
    EXPECT_EQ(Language::getStringByKey("main1"), "Sliding");
    EXPECT_EQ(Language::getStringByKey("main_font"), "lato.ttf");
    // There is no ja.lproj folder here, so the lookup goes on to the next one in the list.
    run.files().setSearchFolders({"ja.lproj", "fonts"});
    EXPECT_EQ(Language::getStringByKey("main1"), "fonts");
    // With no search folders left, the table lying directly in the root is found.
    run.files().setSearchFolders({});
    EXPECT_EQ(Language::getStringByKey("main1"), "root");
}

// Covers three ways to find no text: an unknown key, a value that is not a string, and no table at
// all. The caller gets an empty string each time.
TEST(Language, AMissingKeyOrTableGivesTheEmptyText) {
    shelltest::TempFolder folder;
    folder.write("en.lproj/language.plist",
                 "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                 "<key>number</key><integer>3</integer><key>name</key><string>x</string>"
                 "</dict></plist>");
    shelltest::ShellRun run({1080, 2340}, folder.path());
    run.files().setSearchFolders({"en.lproj"});
    EXPECT_EQ(Language::getStringByKey("name"), "x");
    EXPECT_EQ(Language::getStringByKey("nothing"), "");
    EXPECT_EQ(Language::getStringByKey("number"), "");  // not a text

    // Both the folder and the root now lead nowhere. The key was readable a moment ago, so a table
    // held over from before would give "x" instead of the empty text.
    run.files().setSearchFolders({"zh-Hans.lproj"});
    run.files().setRoot((folder / "none").string());
    EXPECT_EQ(Language::getStringByKey("name"), "");
}
