// Star popping played by the real program, headless under a script, on one data folder: open
// it from the game list's second page and read the board of stage 1 from a dump; a greedy
// player (always the largest group) then plays that board, which the program resumes from the
// store, as taps until the stage ends. The stage's result must be in the settings store the
// program saved on quitting (the next stage with the score when passed; a new game and the
// result screen when failed and given up), and a watched ad adds 20 coins.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "games/pop/rules/PopStage.h"
#include "tests/support/Dump.h"
#include "tests/support/ProgramRun.h"

namespace pop {
namespace {

namespace fs = std::filesystem;
using testsupport::json;

const testsupport::ScriptRunner kProgram("--language en --seed 11");

// The game list, a swipe to its second page (begun below the buttons), then star popping
// (tag 12) and time for the start banner.
const std::string kOpening =
    "frames 2\n"
    "down 800 300\nframes 2\nmove 500 300\nframes 2\nmove 200 300\nframes 2\nup 200 300\n"
    "wait 0.6\n"
    "tapnode type=ImageButton tag=12\n"
    "wait 1.5\n";

struct DumpedBoard {
    PopBoard board;
    double cell = 0;  // the distance between two star centres
    double left = 0;  // the centre x of column 0
    double bottom = 0;
};

// The visible stars of the dump, placed in cells by their centres.
std::optional<DumpedBoard> readBoard(const json& dump) {
    const auto stars = testsupport::findNodes(dump, "type", "PopSprite");
    if (stars.empty()) return std::nullopt;
    DumpedBoard dumped;
    dumped.cell = (*stars.front())["box"][2].get<double>();
    const double width = dump["visible"][0].get<double>();
    dumped.left = (width - 9 * dumped.cell) / 2;
    dumped.bottom = 402;
    for (const json* star : stars) {
        if (!(*star)["visible"].get<bool>()) continue;
        int colour = 0;
        const std::string frame = (*star)["frame"];
        if (std::sscanf(frame.c_str(), "pop_star%d.png", &colour) != 1) return std::nullopt;
        const int column =
            int(std::lround(((*star)["x"].get<double>() - dumped.left) / dumped.cell));
        const int row =
            int(std::lround(((*star)["y"].get<double>() - dumped.bottom) / dumped.cell));
        if (!PopBoard::onBoard(row, column)) return std::nullopt;
        dumped.board.set(row, column, colour);
    }
    return dumped;
}

struct GreedyGame {
    std::string taps;  // the script lines
    int moves = 0;
    PopStageEnd end;
};

// Always the largest group (the first such, bottom row first); each tap followed by the time
// its stars take to pop, fall and shift.
GreedyGame playGreedily(const DumpedBoard& dumped) {
    PopStage stage(1, 0, dumped.board, 30);
    GreedyGame game;
    while (!stage.end()) {
        PopCell best{-1, -1};
        size_t most = 0;
        for (const PopCell& cell : stage.board().stars()) {
            const size_t n = stage.board().group(cell.row, cell.column).size();
            if (n > most) {
                most = n;
                best = cell;
            }
        }
        if (most == 0) break;  // cannot happen: no pair means the stage has ended
        stage.tap(best.row, best.column);
        game.moves += 1;
        const double x = dumped.left + dumped.cell * best.column;
        const double y = dumped.bottom + dumped.cell * best.row;
        game.taps += "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
        game.taps += "wait " + std::to_string(0.06 * double(most + 1) + 0.4) + "\n";
    }
    game.end = *stage.end();
    return game;
}

int stored(const fs::path& data, const std::string& key) {
    return testsupport::storedInt(data, key, -1);
}

TEST(PopScriptedRun, AGreedyPlayerEndsStageOneAndTheResultAndCoinsAreStored) {
    testsupport::TempFolder temp("pop");
    const fs::path data = temp / "data";
    fs::create_directories(data);

    // 1: stage 1 as the screen shows it, kept in the store at once.
    const auto open =
        kProgram.run(data, temp / "open.txt",
                     kOpening + "dump " + (temp / "stage1.json").string() + "\nscreenshot " +
                         (temp / "stage1.png").string() + "\nquit\n");
    ASSERT_EQ(open.status, 0) << open.err;
    const json first = testsupport::readDump(temp / "stage1.json");
    ASSERT_EQ(first["screen"], "PopTarget");
    const auto dumped = readBoard(first);
    ASSERT_TRUE(dumped);
    EXPECT_EQ(dumped->board.starCount(), 100);
    EXPECT_EQ(stored(data, "isPopContinue"), 1);
    for (int i = 0; i < kPopCellCount; ++i)
        ASSERT_EQ(stored(data, "popBoard" + std::to_string(i)),
                  dumped->board.at(i / kPopColumns, i % kPopColumns))
            << i;
    EXPECT_NE(testsupport::findNode(first, "text", "Target 1000"), nullptr);

    // 2: the kept board played greedily to its end.
    const GreedyGame game = playGreedily(*dumped);
    ASSERT_GT(game.moves, 0);
    std::string play = kOpening + game.taps;
    play += "wait " + std::to_string(3.0 + 0.06 * game.end.left) + "\n";
    play += "dump " + (temp / "ended.json").string() + "\n";
    play += "screenshot " + (temp / "ended.png").string() + "\n";
    if (!game.end.passed) {
        play += "tapnode frame=btn_close_n.png\nwait 1\n";
        play += "dump " + (temp / "result.json").string() + "\n";
        play += "screenshot " + (temp / "result.png").string() + "\n";
    }
    play += "reward\nframes 3\nquit\n";
    const auto run = kProgram.run(data, temp / "play.txt", play);
    ASSERT_EQ(run.status, 0) << run.err;

    const json ended = testsupport::readDump(temp / "ended.json");
    EXPECT_EQ(stored(data, "popCoins"), 30 + 20);
    if (game.end.passed) {
        EXPECT_EQ(ended["screen"], "PopTarget");
        EXPECT_NE(testsupport::findNode(ended, "text", "Stage 2"), nullptr);
        EXPECT_EQ(stored(data, "popTargetLevel"), 2);
        EXPECT_EQ(stored(data, "popTargetScore"), game.end.finalScore);
        EXPECT_EQ(stored(data, "popTempTargetScore"), game.end.finalScore);
        EXPECT_EQ(stored(data, "isPopContinue"), 1);  // the new stage's board
    } else {
        EXPECT_NE(testsupport::findNode(ended, "type", "PopHint"), nullptr);
        const json result = testsupport::readDump(temp / "result.json");
        EXPECT_EQ(result["screen"], "PopOver");
        EXPECT_NE(testsupport::findNode(result, "text", std::to_string(game.end.finalScore)),
                  nullptr);
        EXPECT_EQ(stored(data, "popTargetLevel"), 1);
        EXPECT_EQ(stored(data, "popTargetScore"), 0);
        EXPECT_EQ(stored(data, "popTempTargetLevel"), 1);
        EXPECT_EQ(stored(data, "isPopContinue"), 0);
    }
    for (const char* shot : {"stage1.png", "ended.png"})
        EXPECT_GT(fs::file_size(temp / shot), 1000u) << shot;
}

}  // namespace
}  // namespace pop
