// Sudoku played by the real program, headless under a script, on one data folder: open it
// from the game list and read level 1's givens from a dump; solve them with the exact solver
// and enter the solution as taps on the dumped cells and pad keys; find the completed panel,
// then the best time and the next open level in the settings store the program wrote. A
// rewarded ad adds 15 coins, shown on the coin label and saved with the model.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Dump.h"
#include "tests/support/ProgramRun.h"
#include "tools/sudoku_levels/SDSolver.h"

namespace sudoku {
namespace {

namespace fs = std::filesystem;
using testsupport::json;

// The game list, then the sudoku button (tag 7).
const std::string kOpening =
    "frames 2\n"
    "tapnode type=ImageButton tag=7\n"
    "frames 2\n";

struct DumpedBoard {
    SDGrid givens{};                        // map order: 9 * y + x, y from the top
    std::vector<testsupport::Point> cells;  // board order: column by column, rows from the bottom
    std::vector<testsupport::Point> pad;    // keys 1..9
};

bool readBoard(const json& dump, DumpedBoard& board) {
    if (!dump.is_object() || !dump.contains("nodes")) return false;
    board.pad.assign(9, {});
    for (const json& node : dump["nodes"]) {
        if (node["type"] != "SDCell") continue;
        const int tag = node["tag"].get<int>();
        if (tag >= 1 && tag <= 9) {
            board.pad[size_t(tag - 1)] = testsupport::boxCentre(node);
            continue;
        }
        const size_t i = board.cells.size();
        board.cells.push_back(testsupport::boxCentre(node));
        for (const json* child : testsupport::childrenOf(dump, node["id"].get<int>())) {
            if (!(*child)["text"].is_string()) continue;
            const std::string text = (*child)["text"];
            if (text.size() == 1 && text[0] >= '1' && text[0] <= '9') {
                const size_t x = i / 9, y = 8 - i % 9;
                board.givens[9 * y + x] = std::uint8_t(text[0] - '0');
            }
        }
    }
    return board.cells.size() == 81;
}

std::string tapAt(testsupport::Point p) {
    return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nframes 1\n";
}

TEST(SDScriptedRun, SolvesLevelOneFromTheDumpAndStoresTheBestTimeAndTheOpenLevel) {
    testsupport::TempFolder temp("sudoku");
    const fs::path data = temp / "data";
    fs::create_directories(data);

    // 1: the first level as the screen shows it, in both languages.
    for (const char* language : {"en", "zh"}) {
        const testsupport::ScriptRunner program(std::string("--language ") + language);
        const std::string name = std::string("start_") + language;
        const auto open =
            program.run(data, temp / (name + ".txt"),
                        kOpening + "dump " + (temp / (name + ".json")).string() + "\nscreenshot " +
                            (temp / (name + ".png")).string() + "\nquit\n");
        ASSERT_EQ(open.status, 0) << open.err;
        EXPECT_GT(fs::file_size(temp / (name + ".png")), 1000u);
    }
    const json start = testsupport::readDump(temp / "start_en.json");
    ASSERT_EQ(start["screen"], "SDGame");
    EXPECT_NE(testsupport::findNode(start, "text", "Level 1"), nullptr);
    const json startZh = testsupport::readDump(temp / "start_zh.json");
    EXPECT_NE(testsupport::findNode(startZh, "text", "第1关"), nullptr);
    DumpedBoard board;
    ASSERT_TRUE(readBoard(start, board));
    SDGrid solution{};
    ASSERT_EQ(countSDSolutions(board.givens, 2, &solution), 1);

    // 2: the solution entered cell by cell after two seconds, a reward, the panel.
    const testsupport::ScriptRunner program("--language en");
    std::string play = kOpening + "wait 2.1\n";
    for (size_t i = 0; i < 81; ++i) {
        const size_t x = i / 9, y = 8 - i % 9;
        if (board.givens[9 * y + x]) continue;
        play += tapAt(board.cells[i]) + tapAt(board.pad[size_t(solution[9 * y + x] - 1)]);
    }
    play += "frames 2\nreward\nframes 2\n";
    play += "dump " + (temp / "won.json").string() + "\n";
    play += "screenshot " + (temp / "won.png").string() + "\nquit\n";
    const auto run = program.run(data, temp / "play.txt", play);
    ASSERT_EQ(run.status, 0) << run.err;

    const json won = testsupport::readDump(temp / "won.json");
    EXPECT_NE(testsupport::findNode(won, "type", "SDPop"), nullptr);
    EXPECT_NE(testsupport::findNode(won, "text", "30"), nullptr);  // 15 coins and the reward
    const int best = testsupport::storedInt(data, "sdTimeKey0", -1);
    EXPECT_GE(best, 2);
    EXPECT_LT(best, 60);
    EXPECT_EQ(testsupport::storedInt(data, "sdLevel", -1), 1);
    EXPECT_EQ(testsupport::storedInt(data, "sdCoins", -1), 30);
    EXPECT_GT(fs::file_size(temp / "won.png"), 1000u);
}

}  // namespace
}  // namespace sudoku
