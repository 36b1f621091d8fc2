// The path-joining puzzle played by the real program, headless under a script, on one data
// folder: from the game list to the group list and the first group's level pages (in both
// languages), level 1 read from a dump of its cells, solved with the exact solver and drawn
// as drags over the dumped cells; the result panel and the steps, the open level and the
// solved count in the settings store. Then the panel's next button, a rewarded ad on level 2,
// and level 2 solved one step over par.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/support/Dump.h"
#include "tests/support/ProgramRun.h"
#include "tools/path_levels/PathSolver.h"

namespace path {
namespace {

namespace fs = std::filesystem;
using testsupport::json;

// The game list, the path button (tag 8), the first group (tag 5), then level 1.
const std::string kToPages =
    "frames 2\n"
    "tapnode type=ImageButton tag=8\n"
    "frames 2\n"
    "tapnode tag=5\n"
    "frames 30\n";
const std::string kToLevelOne = kToPages + "tapnode frame=path_level1.png\nframes 30\n";

struct DumpedBoard {
    PathMap map;
    std::vector<testsupport::Point> centres;  // map order: y * columns + x
};

// The cells as the screen shows them: their centres give the columns and rows, each
// endpoint's disc carries its colour as its tag.
bool readBoard(const json& dump, DumpedBoard& board) {
    std::map<int, int> columnOf, rowOf;
    std::vector<const json*> cells;
    for (const json& node : dump["nodes"])
        if (node["type"] == "PathBoard") cells.push_back(&node);
    if (cells.empty()) return false;
    for (const json* cell : cells) {
        const testsupport::Point p = testsupport::boxCentre(*cell);
        columnOf[int(p.x)] = 0;
        rowOf[-int(p.y)] = 0;  // from the top
    }
    int k = 0;
    for (auto& [x, column] : columnOf) column = k++;
    k = 0;
    for (auto& [y, row] : rowOf) row = k++;
    board.map.columns = int(columnOf.size());
    board.map.rows = int(rowOf.size());
    board.map.ids.assign(size_t(board.map.columns * board.map.rows), 0);
    board.centres.assign(board.map.ids.size(), {});
    for (const json* cell : cells) {
        const testsupport::Point p = testsupport::boxCentre(*cell);
        const int i = rowOf[-int(p.y)] * board.map.columns + columnOf[int(p.x)];
        board.centres[size_t(i)] = p;
        board.map.ids[size_t(i)] = 1;
        for (const json* child : testsupport::childrenOf(dump, (*cell)["id"].get<int>()))
            if ((*child)["frame"] == "path_chess.png") board.map.ids[size_t(i)] = (*child)["tag"];
    }
    return true;
}

std::string at(const char* command, testsupport::Point p) {
    return std::string(command) + " " + std::to_string(p.x) + " " + std::to_string(p.y) +
           "\nframes 1\n";
}

void keepShots(const fs::path& folder) {
    // PLAYSHELF_SHOTS names a folder to keep the screenshots and the play script in.
    const char* keep = std::getenv("PLAYSHELF_SHOTS");
    if (!keep) return;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".png" || ext == ".txt")
            fs::copy_file(entry.path(),
                          fs::path(keep) / ("path_" + entry.path().filename().string()),
                          fs::copy_options::overwrite_existing);
    }
}

TEST(PathScriptedRun, SolvesLevelOneByDragsAndLevelTwoByAReward) {
    testsupport::TempFolder temp("path");
    const fs::path data = temp / "data";
    fs::create_directories(data);

    // 1: the group list and the level pages in both languages, then level 1's board.
    for (const char* language : {"en", "zh"}) {
        const testsupport::ScriptRunner program(std::string("--language ") + language);
        const std::string name = std::string("pages_") + language;
        const auto open = program.run(
            data, temp / (name + ".txt"),
            "frames 2\ntapnode type=ImageButton tag=8\nframes 2\ndump " +
                (temp / ("title_" + std::string(language) + ".json")).string() + "\nscreenshot " +
                (temp / ("title_" + std::string(language) + ".png")).string() +
                "\ntapnode tag=5\nframes 30\ndump " + (temp / (name + ".json")).string() +
                "\nscreenshot " + (temp / (name + ".png")).string() + "\nquit\n");
        ASSERT_EQ(open.status, 0) << open.err;
        EXPECT_GT(fs::file_size(temp / (name + ".png")), 1000u);
    }
    const json title = testsupport::readDump(temp / "title_en.json");
    EXPECT_EQ(title["screen"], "PathSelectScene");
    EXPECT_EQ(testsupport::findNodes(title, "text", "0/150").size(), 9u);
    const json pages = testsupport::readDump(temp / "pages_zh.json");
    EXPECT_EQ(pages["screen"], "PathLevelScene");
    // The first visit opened scene 1's first level, and only it.
    EXPECT_EQ(testsupport::findNodes(pages, "frame", "path_level1.png").size(), 1u);
    EXPECT_EQ(testsupport::storedInt(data, "pathLevelKey0", -2), 0);

    const testsupport::ScriptRunner program("--language en");
    const auto look =
        program.run(data, temp / "look.txt",
                    kToLevelOne + "dump " + (temp / "level1.json").string() + "\nquit\n");
    ASSERT_EQ(look.status, 0) << look.err;
    const json level1 = testsupport::readDump(temp / "level1.json");
    ASSERT_EQ(level1["screen"], "PathGame");
    DumpedBoard board;
    ASSERT_TRUE(readBoard(level1, board));
    EXPECT_EQ(board.map.columns, 5);
    EXPECT_EQ(board.map.rows, 5);
    PathSolution solution;
    ASSERT_EQ(solvePathMap(board.map, &solution), PathSolveResult::Solved);
    const int pairs = int(solution.paths.size());
    EXPECT_NE(testsupport::findNode(level1, "text", "Lines 0/" + std::to_string(pairs)), nullptr);

    // 2: each pair drawn as one drag, the panel, the store; then next, a reward on level 2.
    std::string play = kToLevelOne;
    for (const std::vector<int>& cells : solution.paths) {
        play += at("down", board.centres[size_t(cells.front())]);
        for (size_t k = 1; k < cells.size(); ++k)
            play += at("move", board.centres[size_t(cells[k])]);
        play += at("up", board.centres[size_t(cells.back())]);
    }
    play += "frames 60\ndump " + (temp / "won.json").string() + "\nscreenshot " +
            (temp / "won.png").string() + "\n";
    play += "tapnode text=Next\nframes 30\n";
    play += "tapnode frame=path_moveItem.png\nframes 2\nreward\nframes 60\n";
    play += "dump " + (temp / "reward.json").string() + "\nscreenshot " +
            (temp / "reward.png").string() + "\nquit\n";
    const auto run = program.run(data, temp / "play.txt", play);
    ASSERT_EQ(run.status, 0) << run.err;

    const json won = testsupport::readDump(temp / "won.json");
    EXPECT_NE(testsupport::findNode(won, "type", "PathOver"), nullptr);
    EXPECT_NE(testsupport::findNode(won, "text", "Perfect!"), nullptr);
    EXPECT_NE(testsupport::findNode(won, "text",
                                    "Lines " + std::to_string(pairs) + "/" + std::to_string(pairs)),
              nullptr);
    EXPECT_EQ(testsupport::storedInt(data, "pathStepKey0", -1), pairs);
    EXPECT_EQ(testsupport::storedInt(data, "pathBestKey0", -1), pairs);
    EXPECT_EQ(testsupport::storedInt(data, "pathLevelKey0", -1), 2);
    EXPECT_EQ(testsupport::storedInt(data, "pathDoneKey0", -1), 2);

    const json reward = testsupport::readDump(temp / "reward.json");
    EXPECT_EQ(reward["screen"], "PathGame");
    EXPECT_NE(testsupport::findNode(reward, "type", "PathOver"), nullptr);
    EXPECT_NE(testsupport::findNode(reward, "text", "Solved with a video"), nullptr);
    const int par2 = testsupport::storedInt(data, "pathBestKey1", -1);
    EXPECT_GE(par2, 1);
    EXPECT_EQ(testsupport::storedInt(data, "pathStepKey1", -1), par2 + 1);
    keepShots(temp.path());
}

}  // namespace
}  // namespace path
