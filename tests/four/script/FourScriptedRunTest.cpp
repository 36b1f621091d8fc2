// Four in a row played by the real program, headless under a script: open it from the game
// list's second page, set the easy difficulty on the settings panel and start a game against
// the computer. The user's columns come from the hardest search (played for player 1 on the
// board with the colours swapped), the computer's from the easy search, so the whole game is
// known in advance: the user wins, the result overlay shows the 3 points of the win and the
// total at the difficulty, and the next game shows the run's win counts 1 to 0.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "games/four/rules/FourComputer.h"
#include "games/four/rules/FourMatch.h"
#include "tests/support/Dump.h"
#include "tests/support/ProgramRun.h"

namespace four {
namespace {

namespace fs = std::filesystem;
using testsupport::json;

const testsupport::ScriptRunner kProgram("--language en --seed 7");

// The game list, a swipe to its second page, the four-in-a-row button (tag 14), the easy
// difficulty on the settings panel, and a game against the computer.
const std::string kOpening =
    "frames 2\n"
    "down 500 1127\nframes 1\nmove 400 1127\nframes 1\nmove 250 1127\nframes 1\n"
    "move 100 1127\nframes 1\nup 100 1127\nwait 0.8\n"
    "tapnode type=ImageButton tag=14\nframes 2\n"
    "tapnode frame=four_optionsItem.png\nframes 2\n"
    "tapnode frame=four_easyItem.png\nframes 2\n"
    "tapnode frame=four_closeItem.png\nframes 2\n"
    "tapnode frame=four_oneItem.png\nwait 0.7\n";

FourGrid swapped(const FourGrid& grid) {
    std::vector<std::string> rows = grid.rows();
    for (std::string& row : rows)
        for (char& c : row) c = c == '1' ? '2' : c == '2' ? '1' : c;
    return FourGrid::fromRows(rows).value_or(FourGrid{});
}

// The user's columns of the game, player 1 to start, against the easy computer.
std::vector<int> userColumns(FourResult& result) {
    FourMatch match(true, 1);
    std::vector<int> columns;
    while (!match.isOver()) {
        if (match.currentPlayer() == 1) {
            columns.push_back(chooseColumn(swapped(match.grid()), 3).column);
            match.drop(columns.back());
        } else {
            match.drop(chooseColumn(match.grid(), 1).column);
        }
    }
    result = match.result();
    return columns;
}

// Where a tap reaches each column: the middle of one of its cells.
std::map<int, testsupport::Point> columnPoints(const json& dump) {
    std::map<int, testsupport::Point> points;
    // The cells are made from the bottom row up, left to right: the first seven.
    int column = 0;
    for (const json* cell : testsupport::findNodes(dump, "type", "FourBoard")) {
        if (column == 7) break;
        points[column++] = testsupport::boxCentre(*cell);
    }
    return points;
}

TEST(FourScriptedRun, AWinAgainstTheEasyComputerShowsInTheTotals) {
    FourResult expected = FourResult::None;
    const std::vector<int> columns = userColumns(expected);
    ASSERT_EQ(expected, FourResult::Player1Won);

    testsupport::TempFolder temp("four");
    // Each run on a fresh store, as the opening expects the medium difficulty stored.
    const fs::path first = temp / "first", data = temp / "data";
    fs::create_directories(first);
    fs::create_directories(data);
    const auto open = kProgram.run(
        first, temp / "open.txt", kOpening + "dump " + (temp / "start.json").string() + "\nquit\n");
    ASSERT_EQ(open.status, 0) << open.err;
    const json start = testsupport::readDump(temp / "start.json");
    ASSERT_EQ(start["screen"], "FourOne");
    const auto points = columnPoints(start);
    ASSERT_EQ(points.size(), 7u);

    std::string play = kOpening;
    for (size_t k = 0; k < columns.size(); ++k) {
        const testsupport::Point p = points.at(columns[k]);
        play += "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 1.8\n";
        if (k == 1) play += "screenshot " + (temp / "play.png").string() + "\n";
    }
    play += "wait 2.5\ndump " + (temp / "won.json").string() + "\n";
    play += "screenshot " + (temp / "won.png").string() + "\n";
    // The next game keeps the run's win counts: the user's shows 1.
    play += "tapnode frame=four_newItem.png\nwait 0.7\ndump " + (temp / "next.json").string() +
            "\nquit\n";
    const auto run = kProgram.run(data, temp / "play.txt", play);
    ASSERT_EQ(run.status, 0) << run.err;
    const json won = testsupport::readDump(temp / "won.json");
    EXPECT_NE(testsupport::findNode(won, "type", "FourOver"), nullptr);
    EXPECT_NE(testsupport::findNode(won, "frame", "four_win1_1.png"), nullptr);
    // The game's points and the total at the easy difficulty.
    EXPECT_NE(testsupport::findNode(won, "text", "3\n3"), nullptr);
    for (const char* shot : {"play.png", "won.png"})
        EXPECT_GT(fs::file_size(temp / shot), 1000u) << shot;
    EXPECT_EQ(testsupport::storedInt(data, "fourLevel", -1), 1);
    const json next = testsupport::readDump(temp / "next.json");
    EXPECT_EQ(next["screen"], "FourOne");
    EXPECT_NE(testsupport::findNode(next, {{"type", "BitmapFontLabel"}, {"text", "1"}}), nullptr);
    EXPECT_NE(testsupport::findNode(next, {{"type", "BitmapFontLabel"}, {"text", "0"}}), nullptr);
}

}  // namespace
}  // namespace four
