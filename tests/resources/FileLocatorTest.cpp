/*
 * Checks how FileLocator turns a resource name into a file: search folders in their given order,
 * then the root itself. Each test writes real files into its own temporary folder, asks for names
 * through fullPath, readText, readFile or exists, and compares the text found with the text
 * planted there. Captured log lines are counted as well, since a failed lookup should be reported
 * once and a successful one not at all.
 */
#include "engine/resources/FileLocator.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "tests/resources/Fixtures.h"

namespace engine {
namespace {

class FileLocatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogCapture(true);
        setLogToStderr(false);
        resetLog();
        // The language folder first, as the app orders them.
        locator.setSearchFolders({"en.lproj", "fonts", "sounds"});
    }
    void TearDown() override { setLogToStderr(true); }

    // Must stay declared before locator, whose initializer reads the path of this folder.
    fixtures::TempDir dir;
    FileLocator locator{dir.path()};
};

TEST_F(FileLocatorTest, FirstFolderInOrderWinsThenTheRoot) {
    dir.write("root.txt", "root");
    dir.write("both.txt", "root");
    dir.write("fonts/both.txt", "fonts");
    dir.write("all.txt", "root");
    dir.write("fonts/all.txt", "fonts");
    dir.write("en.lproj/all.txt", "language");
    dir.write("sounds/only.txt", "sounds");
    dir.write("fonts/arial.ttf", "font");

    struct Case {
        const char* name;
        const char* text;
    };
    // The text of each file names the place it was written to, so a wrong match shows where the
    // search went. Names with a folder part, such as fonts/arial.ttf, match no search folder here
    // and are found from the root.
    const Case cases[] = {
        {"root.txt", "root"},          {"both.txt", "fonts"}, {"all.txt", "language"},
        {"only.txt", "sounds"},        {"arial.ttf", "font"}, {"fonts/arial.ttf", "font"},
        {"sounds/only.txt", "sounds"},
    };
    for (const Case& c : cases) EXPECT_EQ(locator.readText(c.name), c.text) << c.name;
    EXPECT_EQ(locator.fullPath("arial.ttf"), locator.fullPath("fonts/arial.ttf"));
    EXPECT_EQ(capturedLog().size(), 0u);
}

TEST_F(FileLocatorTest, MissingNameGivesEmptyResultAndOneLogLine) {
    EXPECT_EQ(locator.fullPath("nowhere.png"), "");
    EXPECT_EQ(locator.readText("nowhere.png"), "");
    // Starts non-empty to prove that a failed read clears the caller's string instead of leaving
    // old content in it.
    std::string out = "stale";
    EXPECT_FALSE(locator.readFile("nowhere.png", out));
    EXPECT_EQ(out, "");
    // Three lookups of the same missing name came before this, yet one line is expected.
    EXPECT_EQ(countLogLines("nowhere.png"), 1u);
    EXPECT_FALSE(locator.exists("other.png"));
    EXPECT_EQ(countLogLines("other.png"), 0u) << "exists() is silent";
}

TEST_F(FileLocatorTest, RefusesAbsoluteNamesAndParentSteps) {
    fixtures::TempDir outside;
    outside.write("secret.txt", "secret");
    dir.write("fonts/x..y.txt", "dots in a name are fine");
    // Both temporary folders sit side by side, so one step up and the last part of the other path
    // lead to a file that exists. The refusal therefore cannot be mistaken for a plain missing
    // file.
    std::string relativeOut =
        "../" + outside.path().substr(outside.path().rfind('/') + 1) + "/secret.txt";
    const std::string refused[] = {outside / "secret.txt", relativeOut, "fonts/../../secret.txt",
                                   "..", ""};
    for (const std::string& name : refused) {
        EXPECT_EQ(locator.fullPath(name), "") << name;
        EXPECT_FALSE(isSafeResourceName(name)) << name;
    }
    EXPECT_GE(countLogLines("refused resource name"), 3u);
    EXPECT_EQ(locator.readText("x..y.txt"), "dots in a name are fine");
}

TEST_F(FileLocatorTest, CacheIsClearedWhenFoldersChange) {
    dir.write("a.txt", "root");
    EXPECT_EQ(locator.readText("a.txt"), "root");
    // This file would win over the root copy in a fresh search, so the next read shows whether the
    // remembered answer is used.
    dir.write("sounds/a.txt", "sounds");
    EXPECT_EQ(locator.readText("a.txt"), "root") << "lookups are cached per name";
    locator.setSearchFolders({"sounds"});
    EXPECT_EQ(locator.readText("a.txt"), "sounds");
}

TEST_F(FileLocatorTest, FoldersAreNotFiles) {
    // Makes fonts/sub a directory, which the search meets before it reaches the root; it has to be
    // passed over for the file of the same name.
    dir.write("fonts/sub/x.txt", "x");
    dir.write("sub", "the file at the root");
    EXPECT_EQ(locator.readText("sub"), "the file at the root");
}

TEST_F(FileLocatorTest, RefusesFilesAboveTheSizeLimit) {
    std::string path = dir / "big.bin";
    {
        // Seeking to kMaxFileSize and writing one byte gives a file of kMaxFileSize + 1 bytes, the
        // smallest size above the limit.
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // A sparse file: large on paper, cheap on disk.
        ASSERT_EQ(std::fseek(f, long(FileLocator::kMaxFileSize), SEEK_SET), 0);
        std::fputc('x', f);
        std::fclose(f);
    }
    std::string out;
    EXPECT_FALSE(locator.readFile("big.bin", out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(countLogLines("limit"), 1u);
}

}  // namespace
}  // namespace engine
