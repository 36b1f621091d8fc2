// The ball lines game played by the real program, headless under scripts on one data folder
// a test: each run opens the game from the game list, reads the board from a dump (each ball
// on the hit cell it covers) and the next run plays the move the dump allows. A new classic
// game goes to the background and back and keeps its board; a kept classic game gets the move
// that completes a line; level 1, kept one line short of its target, is played to its result.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/storage/SettingsStore.h"
#include "games/lines/rules/VelmoKept.h"
#include "games/lines/rules/VelmoLines.h"
#include "games/lines/rules/VelmoPath.h"
#include "tests/support/Dump.h"
#include "tests/support/ProgramRun.h"

namespace lines {
namespace {

namespace fs = std::filesystem;
using testsupport::json;

const testsupport::ScriptRunner kProgram("--language en --seed 11 --frame 1000x2030");

// The game list, a swipe to its second page, the thirteenth button: the ball lines title.
const std::string kOpening = std::string("frames 2\n") + testsupport::kSwipeToSecondPage +
                             "frames 40\n"
                             "tapnode type=ImageButton tag=13\n"
                             "frames 40\n";

struct Point {
    float x = 0, y = 0;
};

std::string at(Point p) {
    return std::to_string(p.x) + " " + std::to_string(p.y);
}

// The board a dump shows: the hit cells (row 0 first, each row from the left) and the balls
// standing on them; the balls in the trough stand on none.
struct DumpedBoard {
    VelmoGrid grid;
    Point cells[81];
    int troughBalls = 0;
};

std::optional<DumpedBoard> readBoard(const json& dump) {
    if (!dump.is_object()) return std::nullopt;
    DumpedBoard board;
    // The screen, every ball's parent.
    const json* screen = testsupport::findNode(dump, "type", dump["screen"]);
    if (!screen) return std::nullopt;
    const json screenId = (*screen)["id"];
    int cells = 0;
    for (const json& node : dump["nodes"]) {
        if (node["type"] == "VelmoBoard" && cells < 81)
            board.cells[cells++] = {node["x"].get<float>(), node["y"].get<float>()};
    }
    if (cells != 81) return std::nullopt;
    for (const json& node : dump["nodes"]) {
        if (node["type"] != "VelmoChess" || node["parent"] != screenId ||
            !node["visible"].get<bool>())
            continue;
        const std::string frame = node["frame"];
        const int colour = frame[6] - '0';  // "line_0N.png"
        const Point p{node["x"].get<float>(), node["y"].get<float>()};
        bool onCell = false;
        for (int k = 0; k < 81; ++k) {
            if (std::hypot(p.x - board.cells[k].x, p.y - board.cells[k].y) < 30) {
                board.grid.set({k % 9, k / 9}, colour);
                onCell = true;
            }
        }
        board.troughBalls += !onCell;
    }
    return board;
}

// A move that completes a line of five: a ball and the empty cell it can walk to.
struct Move {
    VelmoCell from, to;
};

std::optional<Move> lineMove(const VelmoGrid& grid) {
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            if (grid.isEmpty({x, y})) continue;
            for (VelmoCell goal : grid.emptyCells()) {
                if (!searchPath(grid, {x, y}, goal)) continue;
                VelmoGrid after = grid;
                after.set(goal, grid.colourAt({x, y}));
                after.clear({x, y});
                if (findRun(after, goal, 5)) return Move{{x, y}, goal};
            }
        }
    }
    return std::nullopt;
}

std::string tapMove(const DumpedBoard& board, Move move) {
    return "tap " + at(board.cells[move.from.y * 9 + move.from.x]) + "\nframes 2\ntap " +
           at(board.cells[move.to.y * 9 + move.to.x]) + "\n";
}

bool played(const json& dump, const std::string& file) {
    for (const json& sound : dump["sounds"])
        if (sound["file"] == file) return true;
    return false;
}

bool hasText(const json& dump, const std::string& text) {
    return testsupport::findNode(dump, "text", text) != nullptr;
}

// Four 3s in column 4 from row 2 and a 3 far off, with a few other balls.
VelmoGrid almostALine() {
    VelmoGrid grid;
    for (int y = 2; y <= 5; ++y) grid.set({4, y}, 3);
    grid.set({8, 8}, 3);
    grid.set({0, 0}, 1);
    grid.set({7, 1}, 2);
    grid.set({2, 6}, 5);
    return grid;
}

void keepBoard(engine::SettingsStore& store, const std::string& key, const VelmoGrid& grid) {
    const VelmoStoredBoard stored = storeBoard(grid);
    for (int k = 0; k < 81; ++k) store.setInt(key + std::to_string(k), stored[size_t(k)]);
}

TEST(LinesScriptedRun, ANewClassicGameKeepsItsBoardThroughTheBackground) {
    testsupport::TempFolder temp("lines");
    const fs::path data = temp / "data";
    fs::create_directories(data);
    const std::string script = std::string(kOpening) +
                               "tapnode frame=line_classic_n.png\nframes 40\n"
                               "tapnode frame=line_medium_n.png\nframes 90\n"
                               "dump before.json\nbackground\nframes 5\nforeground\nframes 5\n"
                               "dump after.json\nscreenshot board.png\nquit\n";
    const auto run = kProgram.run(data, temp / "run.txt", script);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto before = readBoard(testsupport::readDump(temp / "before.json"));
    const auto after = readBoard(testsupport::readDump(temp / "after.json"));
    ASSERT_TRUE(before && after) << run.err;
    EXPECT_EQ(before->grid.ballCount(), 3) << before->grid;  // the opening balls have landed
    EXPECT_EQ(before->troughBalls, 3);
    EXPECT_EQ(after->grid, before->grid);
    engine::SettingsStore store(data);
    EXPECT_TRUE(store.getBool("isLineClassicContinue", false));
    EXPECT_EQ(store.getInt("lineGameLevel", 0), 2);
    for (int k = 0; k < 81; ++k)
        EXPECT_EQ(store.getInt("lineClassicBoard" + std::to_string(k), -2),
                  before->grid.colourAt({k % 9, k / 9}))
            << k;
    testsupport::keepShot(temp / "board.png", "lines_board.png");
}

TEST(LinesScriptedRun, AMoveComputedFromTheDumpCompletesALineOfAKeptGame) {
    testsupport::TempFolder temp("lines");
    const fs::path data = temp / "data";
    fs::create_directories(data);
    {
        engine::SettingsStore store(data);
        store.setBool("isLineClassicContinue", true);
        store.setInt("lineGameLevel", 2);
        store.setInt("lineEliminate", 5);
        store.setInt("lineChessType", 7);
        keepBoard(store, "lineClassicBoard", almostALine());
        for (int k = 0; k < 3; ++k) store.setInt("lineClassicTrough" + std::to_string(k), k + 1);
    }
    const std::string open =
        std::string(kOpening) + "tapnode frame=line_classic_n.png\nframes 60\n";
    const auto look = kProgram.run(data, temp / "look.txt", open + "dump kept.json\nquit\n");
    ASSERT_EQ(look.status, 0) << look.err;
    const auto kept = readBoard(testsupport::readDump(temp / "kept.json"));
    ASSERT_TRUE(kept) << look.err;
    EXPECT_EQ(kept->grid, almostALine());
    const std::optional<Move> move = lineMove(kept->grid);
    ASSERT_TRUE(move);

    const auto play = kProgram.run(
        data, temp / "play.txt",
        open + tapMove(*kept, *move) + "frames 90\ndump played.json\nscreenshot line.png\nquit\n");
    ASSERT_EQ(play.status, 0) << play.err;
    const json dump = testsupport::readDump(temp / "played.json");
    const auto played_ = readBoard(dump);
    ASSERT_TRUE(played_);
    EXPECT_EQ(played_->grid.ballCount(), kept->grid.ballCount() - 5) << played_->grid;
    EXPECT_TRUE(played(dump, "line_eliminate.mp3"));
    EXPECT_TRUE(hasText(dump, "0010"));  // the score label
    testsupport::keepShot(temp / "line.png", "lines_line.png");
}

TEST(LinesScriptedRun, LevelOneIsPlayedToItsResult) {
    testsupport::TempFolder temp("lines");
    const fs::path data = temp / "data";
    fs::create_directories(data);
    {
        // Level 1 (100 points) left with 90 earned and this board.
        engine::SettingsStore store(data);
        store.setInt("lineScene", 0);
        store.setInt("lineLevelKey0", 0);
        store.setBool("isLineLevelContinue", true);
        store.setInt("lineCurrScene", 0);
        store.setInt("lineCurrLevel", 0);
        store.setInt("lineLevelScore", 10);
        store.setInt("lineLevelHadScore", 90);
        keepBoard(store, "lineLevelBoard", almostALine());
        for (int k = 0; k < 3; ++k) store.setInt("lineLevelTrough" + std::to_string(k), 6);
    }
    const std::string open = std::string(kOpening) + "tapnode frame=line_level_n.png\nframes 60\n";
    const auto look = kProgram.run(data, temp / "look.txt", open + "dump kept.json\nquit\n");
    ASSERT_EQ(look.status, 0) << look.err;
    const json keptDump = testsupport::readDump(temp / "kept.json");
    const auto kept = readBoard(keptDump);
    ASSERT_TRUE(kept) << look.err;
    EXPECT_EQ(keptDump["screen"], "VelmoMode");
    const std::optional<Move> move = lineMove(kept->grid);
    ASSERT_TRUE(move);

    const auto play = kProgram.run(data, temp / "play.txt",
                                   open + tapMove(*kept, *move) +
                                       "frames 150\ndump won.json\nscreenshot won.png\n"
                                       "background\nquit\n");
    ASSERT_EQ(play.status, 0) << play.err;
    const json won = testsupport::readDump(temp / "won.json");
    EXPECT_NE(testsupport::findNode(won, "type", "VelmoPop"), nullptr);
    EXPECT_NE(testsupport::findNode(won, "frame", "line_win.png"), nullptr);
    EXPECT_EQ(testsupport::findNodes(won, "frame", "line_bStar3.png").size(), 1u);  // all lit
    EXPECT_TRUE(played(won, "line_win.mp3"));
    engine::SettingsStore store(data);
    EXPECT_FALSE(store.getBool("isLineLevelContinue", true));
    EXPECT_EQ(store.getInt("lineStarkey0", -1), 3);
    EXPECT_EQ(store.getInt("lineLevelKey0", -1), 1);
    EXPECT_EQ(store.getInt("lineTotalStar", -1), 3);
    testsupport::keepShot(temp / "won.png", "lines_won.png");
}

}  // namespace
}  // namespace lines
