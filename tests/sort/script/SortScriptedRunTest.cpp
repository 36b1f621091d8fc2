// Ball sort played by the real program, headless under a script, on one data folder: open it
// from the game list and read each level's boxes and balls from a dump; then play the level
// by the solver's moves as taps on those boxes, win, and find the level advanced in the
// settings store the program saved on quitting. The first level (0) is won and the next one
// opened from the win overlay; a later run starts on level 1 where the store left it, lifts a
// ball, pauses and resumes, and wins it too.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "games/sort/rules/SortLevel.h"
#include "games/sort/rules/SortSolver.h"
#include "tests/support/Dump.h"
#include "tests/support/ProgramRun.h"

namespace sort {
namespace {

namespace fs = std::filesystem;
using testsupport::json;

// Every run: English, one seed.
const testsupport::ScriptRunner kProgram("--language en --seed 7");

// The game list, then the ball sort button (tag 5).
const std::string kOpening =
    "frames 2\n"
    "tapnode type=ImageButton tag=5\n"
    "frames 2\n";

// What a dump shows of the board: the boxes in index order (the order they were added in,
// all at one order) with their centres, and the balls of each box bottom first.
struct DumpedBoard {
    SortBoard board;
    std::vector<std::pair<double, double>> centres;
};

std::optional<DumpedBoard> readBoard(const json& dump) {
    if (!dump.is_object() || !dump.contains("nodes")) return std::nullopt;
    std::vector<std::array<double, 4>> boxes;
    for (const json& node : dump["nodes"])
        if (node["type"] == "SortBox") boxes.push_back(node["box"].get<std::array<double, 4>>());
    std::vector<std::vector<std::pair<double, int>>> columns(boxes.size());  // y, colour
    for (const json& node : dump["nodes"]) {
        if (node["type"] != "SortBall") continue;
        const std::string frame = node["frame"];
        int colour = 0;
        if (std::sscanf(frame.c_str(), "sort_ball%d.png", &colour) != 1) return std::nullopt;
        const double x = node["x"].get<double>();
        const double y = node["y"].get<double>();
        bool placed = false;
        for (size_t b = 0; b < boxes.size() && !placed; ++b) {
            const auto& r = boxes[b];
            if (x >= r[0] && x <= r[0] + r[2] && y >= r[1] && y <= r[1] + r[3]) {
                columns[b].emplace_back(y, colour);
                placed = true;
            }
        }
        if (!placed) return std::nullopt;
    }
    DumpedBoard dumped;
    std::vector<std::vector<int>> colours;
    for (size_t b = 0; b < boxes.size(); ++b) {
        std::sort(columns[b].begin(), columns[b].end());
        colours.emplace_back();
        for (auto [y, colour] : columns[b]) colours.back().push_back(colour);
        dumped.centres.emplace_back(boxes[b][0] + boxes[b][2] / 2, boxes[b][1] + boxes[b][3] / 2);
    }
    dumped.board = SortBoard(std::move(colours));
    return dumped;
}

bool hasNode(const json& dump, const std::string& type) {
    return testsupport::findNode(dump, "type", type) != nullptr;
}

bool hasText(const json& dump, const std::string& text) {
    return testsupport::findNode(dump, "text", text) != nullptr;
}

std::string tapAt(const std::pair<double, double>& p) {
    return "tap " + std::to_string(p.first) + " " + std::to_string(p.second) + "\n";
}

// The solver's moves for the dumped board as taps: the source box, the target box, then time
// for the run to land.
std::string solutionTaps(const DumpedBoard& dumped) {
    const SortSolveResult solved = solveSort(dumped.board);
    if (!solved.moves) return "";
    std::string taps;
    for (const SortMove& move : *solved.moves)
        taps += tapAt(dumped.centres.at(size_t(move.from))) + "frames 4\n" +
                tapAt(dumped.centres.at(size_t(move.to))) + "wait 0.8\n";
    return taps;
}

int storedLevel(const fs::path& dataDir) {
    return testsupport::storedInt(dataDir, "sortCurrLevel", -1);
}

TEST(SortScriptedRun, WinsLevelsBySolverMovesAndTheStoredLevelAdvances) {
    testsupport::TempFolder temp("sort");
    const fs::path data = temp / "data";
    fs::create_directories(data);

    // 1: the first level as the screen shows it.
    const auto open = kProgram.run(
        data, temp / "open.txt", kOpening + "dump " + (temp / "level0.json").string() + "\nquit\n");
    ASSERT_EQ(open.status, 0) << open.err;
    const json level0 = testsupport::readDump(temp / "level0.json");
    ASSERT_EQ(level0["screen"], "SortGame");
    const auto first = readBoard(level0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->board, sortLevelBoard(0));
    EXPECT_TRUE(hasText(level0, "Level 1"));

    // 2: level 0 won by the solver's moves, and the next level opened from the overlay.
    std::string play0 = kOpening + solutionTaps(*first);
    play0 += "dump " + (temp / "won0.json").string() + "\n";
    play0 += "wait 0.6\ntapnode frame=sort_next_item.png\nwait 0.6\n";
    play0 += "dump " + (temp / "level1.json").string() + "\nquit\n";
    const auto run0 = kProgram.run(data, temp / "play0.txt", play0);
    ASSERT_EQ(run0.status, 0) << run0.err;
    EXPECT_TRUE(hasNode(testsupport::readDump(temp / "won0.json"), "SortWin"));
    const json level1 = testsupport::readDump(temp / "level1.json");
    const auto second = readBoard(level1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->board, sortLevelBoard(1));
    EXPECT_TRUE(hasText(level1, "Level 2"));
    EXPECT_EQ(storedLevel(data), 1);

    // 3: a new run starts where the store left off; a lifted ball, the pause overlay and the
    // win on the way.
    std::string play1 = kOpening;
    play1 += "screenshot " + (temp / "level.png").string() + "\n";
    play1 += tapAt(second->centres.at(0)) + "wait 0.3\n";
    play1 += "screenshot " + (temp / "lifted.png").string() + "\n";
    play1 += tapAt(second->centres.at(0)) + "wait 0.4\n";
    play1 += "tapnode frame=sort_pause_item.png\nwait 0.7\n";
    play1 += "dump " + (temp / "paused.json").string() + "\n";
    play1 += "screenshot " + (temp / "paused.png").string() + "\n";
    play1 += "tapnode frame=hex_resume_item.png\nframes 2\n";
    play1 += solutionTaps(*second) + "wait 0.3\n";
    play1 += "dump " + (temp / "won1.json").string() + "\n";
    play1 += "screenshot " + (temp / "won.png").string() + "\nquit\n";
    const auto run1 = kProgram.run(data, temp / "play1.txt", play1);
    ASSERT_EQ(run1.status, 0) << run1.err;
    EXPECT_TRUE(hasNode(testsupport::readDump(temp / "paused.json"), "PauseLayer"));
    const json won1 = testsupport::readDump(temp / "won1.json");
    EXPECT_TRUE(hasNode(won1, "SortWin"));
    EXPECT_FALSE(hasNode(won1, "PauseLayer"));
    EXPECT_EQ(storedLevel(data), 2);
    for (const char* shot : {"level.png", "lifted.png", "paused.png", "won.png"})
        EXPECT_GT(fs::file_size(temp / shot), 1000u) << shot;
}

}  // namespace
}  // namespace sort
