// The pin circle game played by the real program, headless under a script, on one data
// folder: open it from the game list and read level 1's queue from a dump; then shoot the
// queue with taps spread evenly over the circle's turn, win, and find the next level in the
// settings store the program saved on quitting. A later run starts on that level, opens the
// level entry and cancels it, then loses by shooting onto a start pin.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "games/pin/rules/PinTables.h"
#include "tests/support/Dump.h"
#include "tests/support/ProgramRun.h"

namespace pin {
namespace {

namespace fs = std::filesystem;
using testsupport::json;

const testsupport::ScriptRunner kProgram("--language en --seed 7");

// The game list, then the pin circle button (tag 10): the title screen.
const std::string kOpening =
    "frames 2\n"
    "tapnode type=ImageButton tag=10\n"
    "frames 2\n";
// Play, and the slide of the play screen.
const std::string kPlay = "tapnode frame=pin_playItem.png\nwait 0.3\n";

bool hasFrame(const json& dump, const std::string& frame) {
    return testsupport::findNode(dump, "frame", frame) != nullptr;
}

bool hasText(const json& dump, const std::string& text) {
    return testsupport::findNode(dump, "text", text) != nullptr;
}

// Queued pins: heads whose line is not shown yet, each with its number.
int queuedPins(const json& dump) {
    int count = 0;
    for (const json* line : testsupport::findNodes(dump, "frame", "pin_line.png"))
        if ((*line)["opacity"] == 0) ++count;
    return count;
}

int shownPins(const json& dump) {
    int count = 0;
    for (const json* line : testsupport::findNodes(dump, "frame", "pin_line.png"))
        if ((*line)["opacity"] == 255) ++count;
    return count;
}

TEST(PinScriptedRun, LevelOneWonByTimedShotsAndTheNextLevelIsStored) {
    testsupport::TempFolder temp("pin");
    const fs::path data = temp / "data";
    fs::create_directories(data);

    // 1: level 1 as the screen shows it: the number on the circle, six pins queued, none on
    // the circle.
    const auto open =
        kProgram.run(data, temp / "open.txt",
                     kOpening + kPlay + "dump " + (temp / "level1.json").string() + "\nquit\n");
    ASSERT_EQ(open.status, 0) << open.err;
    const json level1 = testsupport::readDump(temp / "level1.json");
    ASSERT_EQ(level1["screen"], "PinGame");
    EXPECT_TRUE(hasText(level1, "1"));
    const int queued = queuedPins(level1);
    EXPECT_EQ(queued, pinLevelRow(1).count1);
    EXPECT_EQ(shownPins(level1), 0);

    // 2: the queue shot with one tap every 1/queued of a turn once the circle turns (after
    // 0.5 s), so the pins land evenly round it.
    const int turnFrames = static_cast<int>(std::lround(pinLevelRow(1).time1 * 60));
    const int between = turnFrames / queued;
    std::string play = kOpening + kPlay + "wait 0.5\n";
    for (int i = 0; i < queued; ++i) {
        play += "tap 500 300\nframes " + std::to_string(between) + "\n";
        if (i == 2) play += "dump " + (temp / "half.json").string() + "\n";
    }
    play += "screenshot " + (temp / "won.png").string() + "\n";
    play += "wait 1.5\ndump " + (temp / "title.json").string() + "\n";
    play += "screenshot " + (temp / "title.png").string() + "\nquit\n";
    const auto won = kProgram.run(data, temp / "play.txt", play);
    ASSERT_EQ(won.status, 0) << won.err;
    const json half = testsupport::readDump(temp / "half.json");
    EXPECT_EQ(shownPins(half), 3);
    EXPECT_EQ(queuedPins(half), queued - 3);
    const json title = testsupport::readDump(temp / "title.json");
    ASSERT_EQ(title["screen"], "PinMain");
    EXPECT_TRUE(hasFrame(title, "pin_success.png"));
    EXPECT_TRUE(hasText(title, "Level 2"));
    EXPECT_EQ(testsupport::storedInt(data, "pinCurrLevel", -1), 2);
    EXPECT_EQ(testsupport::storedInt(data, "pinMaxLevel", -1), 2);

    // 3: a new run starts on level 2; the level entry offers levels 1 to 2 and cancels; a pin
    // shot at once lands on start pin 0 and loses, and the stored level stays.
    std::string again = kOpening;
    again += "dump " + (temp / "title2.json").string() + "\n";
    again += "tapnode frame=pin_selectItem.png\nframes 2\n";
    again += "dump " + (temp / "entry.json").string() + "\n";
    again += "screenshot " + (temp / "entry.png").string() + "\n";
    again += "tapnode text=Cancel\nframes 2\n";
    again += "dump " + (temp / "cancelled.json").string() + "\n";
    again += kPlay + "tap 500 300\nframes 10\n";
    again += "screenshot " + (temp / "lost.png").string() + "\n";
    again += "wait 1.5\ndump " + (temp / "title3.json").string() + "\nquit\n";
    const auto lost = kProgram.run(data, temp / "again.txt", again);
    ASSERT_EQ(lost.status, 0) << lost.err;
    EXPECT_TRUE(hasText(testsupport::readDump(temp / "title2.json"), "Level 2"));
    const json entry = testsupport::readDump(temp / "entry.json");
    EXPECT_TRUE(hasFrame(entry, "pin_select.png"));
    EXPECT_TRUE(hasText(entry, "Enter a level\nfrom 1 to 2"));
    EXPECT_FALSE(hasFrame(testsupport::readDump(temp / "cancelled.json"), "pin_select.png"));
    const json title3 = testsupport::readDump(temp / "title3.json");
    ASSERT_EQ(title3["screen"], "PinMain");
    EXPECT_TRUE(hasFrame(title3, "pin_fail.png"));
    EXPECT_EQ(testsupport::storedInt(data, "pinCurrLevel", -1), 2);
}

}  // namespace
}  // namespace pin
