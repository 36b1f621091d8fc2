// The atlas text and the loader that cuts its frames.

#include <gtest/gtest.h>

#include <string>

#include "ShellRun.h"
#include "shell/AtlasLoader.h"
#include "shell/AtlasText.h"

using shell::AtlasEntry;
using shell::parseAtlasText;

// Positions are fractions of 1024 while sizes are plain pixels: 0.5 gives 512, and only land gets
// one more, 513. The last two fields do not affect the result, as bird0_0 keeps its 48 by 48 with
// zeros there.
TEST(AtlasText, ReadsFramesInUnitsOf1024AndShiftsTheLand) {
    const auto entries = parseAtlasText(
        "land 288 112 0.5 0.25 0.78 0.36\n"
        "rock 288 112 0.5 0.25 0.78 0.36\n"
        "bird0_0 48 48 0.0009765625 0.9 0 0\n");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (AtlasEntry{"land", {513, 256, 288, 112}}));
    EXPECT_EQ(entries[1], (AtlasEntry{"rock", {512, 256, 288, 112}}));
    EXPECT_EQ(entries[2].name, "bird0_0");
    EXPECT_FLOAT_EQ(entries[2].rect.origin.x, 1);
    // The product is 921.6 and is kept as a fraction, so the parser must not round to whole
    // pixels.
    EXPECT_FLOAT_EQ(entries[2].rect.origin.y, 0.9f * 1024);
}

TEST(AtlasText, WhereTheListEnds) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> names;
    };
    // A line of nothing but blanks, tabs or a CR counts as empty and ends the list, even as the
    // very first line. In the CRLF row, a and b are read, the lone CR LF stops the reading, and c
    // is never reached.
    const Case cases[] = {
        {"last line without a line feed", "a 1 1 0 0 0 0\nb 1 1 0 0 0 0", {"a", "b"}},
        {"an empty line in the middle", "a 1 1 0 0 0 0\n\nb 1 1 0 0 0 0\n", {"a"}},
        {"a blank line in the middle", "a 1 1 0 0 0 0\n  \t\nb 1 1 0 0 0 0\n", {"a"}},
        {"CRLF reads as LF", "a 1 1 0 0 0 0\r\nb 1 1 0 0 0 0\r\n\r\nc 1 1 0 0 0 0\r\n", {"a", "b"}},
        {"empty text", "", {}},
        {"starts with an empty line", "\na 1 1 0 0 0 0\n", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (const AtlasEntry& e : parseAtlasText(c.text)) names.push_back(e.name);
        EXPECT_EQ(names, c.names) << c.what;
    }
}

TEST(AtlasText, SkipsLinesItCannotReadAndGoesOn) {
    engine::setLogCapture(true);
    // The log is shared by the whole program, so older lines are dropped before counting, and
    // capture is switched off again at the end.
    engine::resetLog();
    // The two names sit on either side of the limit: 255 bytes are accepted, 256 are not.
    const std::string longName(256, 'n');
    const std::string longest(255, 'm');
    const std::string text = longName + " 1 1 0 0 0 0\n" +    // name one byte too long
                             "short 1 1 0 0 0\n" +            // six fields
                             "word 1 x 0 0 0 0\n" +           // not a number
                             "neg -4 1 0 0 0 0\n" +           // negative width
                             longest + " 2 3 0 0 0 0\n" +     // the longest name that fits
                             "extra 1 1 0 0 0 0 trailing\n";  // more fields than read: fine
    const auto entries = parseAtlasText(text, "num10.txt");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, longest);
    EXPECT_EQ(entries[0].rect.size, (engine::Size{2, 3}));
    EXPECT_EQ(entries[1].name, "extra");
    // Each of the four refused lines is reported once, under the name passed as second argument;
    // the two accepted ones log nothing.
    EXPECT_EQ(engine::countLogLines("num10.txt line"), 4u);
    engine::setLogCapture(false);
}

TEST(AtlasLoader, CutsFramesFromItsPictureAndHandsThemOutByName) {
    shelltest::TempFolder folder;
    folder.write("sprite/num10.txt",
                 "pipe 52 320 0.1 0.2 0 0\nland 10 10 0 0 0 0\nland 20 10 0 0 0 0\n");
    shelltest::ShellRun run({1080, 2340}, folder.path());
    // No launcher runs in this test, so the folder that holds the text has to be put on the search
    // path by hand.
    run.files().setSearchFolders({"sprite"});
    auto picture = engine::makeStrong<engine::Image>(1024, 1024, "num10.png");

    shell::AtlasLoader* loader = shell::AtlasLoader::getInstance();
    EXPECT_EQ(loader, shell::AtlasLoader::getInstance());
    loader->loadAtlas("num10.txt", picture.get());

    engine::SpriteFrame* pipe = loader->getSpriteFrameByName("pipe");
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(pipe->image(), picture.get());
    EXPECT_FLOAT_EQ(pipe->rect().origin.x, 0.1f * 1024);
    EXPECT_EQ(pipe->rect().size, (engine::Size{52, 320}));
    // A later line of the same name replaces the frame.
    ASSERT_NE(loader->getSpriteFrameByName("land"), nullptr);
    // Both land lines are cut, and the width of 20 shows that the second one won. The count below
    // is therefore 2, not 3.
    EXPECT_EQ(loader->getSpriteFrameByName("land")->rect().size.width, 20);
    EXPECT_EQ(loader->frameCount(), 2u);
    // Names are matched exactly as the text spells them, so an added extension finds nothing.
    EXPECT_EQ(loader->getSpriteFrameByName("pipe.png"), nullptr);

    // The loader keeps its frames alive for the run; letting it go frees them.
    engine::Weak<engine::SpriteFrame> kept(pipe);
    shell::AtlasLoader::destroyInstance();
    EXPECT_FALSE(kept);
    // Asking again after the end builds a fresh loader with no frames left from the old one.
    EXPECT_EQ(shell::AtlasLoader::getInstance()->frameCount(), 0u);
}

TEST(AtlasLoader, AMissingTextGivesNoFrames) {
    shelltest::TempFolder folder;
    shelltest::ShellRun run({1080, 2340}, folder.path());
    auto picture = engine::makeStrong<engine::Image>(64, 64);
    shell::AtlasLoader::getInstance()->loadAtlas("num10.txt", picture.get());
    // A null picture is tolerated along with the missing text, and both calls leave the loader
    // empty but usable.
    shell::AtlasLoader::getInstance()->loadAtlas("num10.txt", nullptr);
    EXPECT_EQ(shell::AtlasLoader::getInstance()->frameCount(), 0u);
    EXPECT_EQ(shell::AtlasLoader::getInstance()->getSpriteFrameByName("land"), nullptr);
}
