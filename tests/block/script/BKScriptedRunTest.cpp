// The block puzzle played by the real program, headless under scripts on one data folder: each
// run opens the title screen from the second page of the game list and continues the kept game
// (a board left two cells short of a full row), drags a piece where the previous run's dumps
// say it fits best, then dumps the board; a run between picks each waiting piece once
// (cancelling the touch) to see where its copy shows. Runs go on until a line clears; then a
// run goes to the background and back, and the next one resumes the same board from the
// settings store. Another run opens the daily challenge on the board the date check drew for
// the fixed date of headless runs, in English and in Chinese.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/BlockDaily.h"
#include "engine/base/Geometry.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/Dump.h"
#include "tests/support/PieceDragScript.h"
#include "tests/support/ProgramRun.h"

namespace block {
namespace {

namespace fs = std::filesystem;
using testsupport::json;

// The game list, a swipe to its second page, then the eleventh button: the title screen.
const std::string kOpening = std::string("frames 2\n") + testsupport::kSwipeToSecondPage +
                             "frames 40\n"
                             "tapnode type=ImageButton tag=11\n"
                             "frames 40\n";

// The board and the trough as a dump shows them: the 81 "BKBoard" cells in their creation
// order (column by column, each from the bottom), one holding a block when a "bk_3.png" hangs
// on it; the number labels on them; the three "BKNode" pieces by slot (left to right).
struct DumpedGame {
    std::array<bool, 81> occupied{};
    std::array<int, 81> number{};
    std::vector<engine::Vec2> cellCentres;
    std::vector<engine::Vec2> pieceCentres;
    std::string score;
    bool cleared = false;  // the clear sound was played in the run
};

std::optional<DumpedGame> readGame(const json& dump, const char* screen = "BKGame") {
    if (!dump.is_object() || dump["screen"] != screen) return std::nullopt;
    DumpedGame game;
    std::vector<int> cellIds;
    for (const json& node : dump["nodes"]) {
        if (node["type"] == "BKBoard") {
            cellIds.push_back(node["id"].get<int>());
            game.cellCentres.push_back({node["x"].get<float>(), node["y"].get<float>()});
        } else if (node["type"] == "BKNode" && node["visible"] == true) {
            game.pieceCentres.push_back(testsupport::nodeCentre(node));
        }
    }
    if (cellIds.size() != 81) return std::nullopt;
    for (const json& node : dump["nodes"]) {
        if (!node["parent"].is_number()) continue;
        const auto at = std::find(cellIds.begin(), cellIds.end(), node["parent"].get<int>());
        if (at == cellIds.end()) continue;
        const size_t k = size_t(at - cellIds.begin());
        if (node["frame"] == "bk_3.png") game.occupied[k] = true;
        if (node["type"] == "TextLabel")
            game.number[k] = std::stoi(node["text"].get<std::string>());
    }
    for (const json& node : dump["nodes"])
        if (node["type"] == "TextLabel" && node["parent"] == 0) {
            game.score = node["text"];  // the screen's one label of its own
            break;
        }
    std::sort(game.pieceCentres.begin(), game.pieceCentres.end(),
              [](engine::Vec2 a, engine::Vec2 b) { return a.x < b.x; });
    for (const json& sound : dump["sounds"])
        if (sound["file"] == "bk_clear.mp3") game.cleared = true;
    return game;
}

// The dragged copy of a picked piece: its cells' centres.
std::vector<engine::Vec2> readCopy(const json& dump) {
    std::vector<engine::Vec2> cells;
    for (const json& node : dump["nodes"])
        if (node["frame"] == "bk_2.png")
            cells.push_back({node["x"].get<float>(), node["y"].get<float>()});
    return cells;
}

// One move: the piece at `from` dragged by `by`.
struct Move {
    engine::Vec2 from;
    engine::Vec2 by;
    int lines = 0;
};

int full(const std::array<bool, 81>& b) {
    int lines = 0;
    for (int i = 0; i < 9; ++i) {
        bool column = true, row = true, box = true;
        for (int j = 0; j < 9; ++j) {
            column = column && b[size_t(i * 9 + j)];
            row = row && b[size_t(j * 9 + i)];
            box = box && b[size_t((i / 3 * 3 + j / 3) * 9 + i % 3 * 3 + j % 3)];
        }
        lines += column + row + box;
    }
    return lines;
}

// The best move the dumps allow: the one that clears most lines, else the one that leaves the
// rows and columns fullest (the sum of the squares of their filled counts).
std::optional<Move> bestMove(const DumpedGame& game,
                             const std::vector<std::vector<engine::Vec2>>& copies) {
    const float step = game.cellCentres[9].x - game.cellCentres[0].x;  // one column
    std::optional<Move> best;
    long bestValue = -1;
    for (size_t slot = 0; slot < copies.size(); ++slot) {
        const std::vector<engine::Vec2>& copy = copies[slot];
        if (copy.empty() || slot >= game.pieceCentres.size()) continue;
        std::vector<std::pair<int, int>> offsets;  // columns right, rows up from the first cell
        for (engine::Vec2 p : copy)
            offsets.push_back({int(std::lround((p.x - copy[0].x) / step)),
                               int(std::lround((p.y - copy[0].y) / step))});
        for (int column = 0; column < 9; ++column)
            for (int row = 0; row < 9; ++row) {
                std::array<bool, 81> after = game.occupied;
                bool fits = true;
                for (auto [dc, dr] : offsets) {
                    const int c = column + dc, r = row + dr;
                    if (c < 0 || c > 8 || r < 0 || r > 8 || after[size_t(c * 9 + r)]) {
                        fits = false;
                        break;
                    }
                    after[size_t(c * 9 + r)] = true;
                }
                if (!fits) continue;
                long fullness = 0;
                for (int i = 0; i < 9; ++i) {
                    int inColumn = 0, inRow = 0;
                    for (int j = 0; j < 9; ++j) {
                        inColumn += after[size_t(i * 9 + j)];
                        inRow += after[size_t(j * 9 + i)];
                    }
                    fullness += long(inColumn) * inColumn + long(inRow) * inRow;
                }
                const int lines = full(after);
                const long value = lines * 100000L + fullness;
                if (value > bestValue) {
                    bestValue = value;
                    best = Move{game.pieceCentres[slot],
                                game.cellCentres[size_t(column * 9 + row)] - copy[0], lines};
                }
            }
    }
    return best;
}

TEST(BKScriptedRun, DragsPiecesUntilALineClearsAndTheNextRunResumesTheBoard) {
    const testsupport::ScriptRunner program("--language en --seed 7");
    testsupport::TempFolder temp("block");
    const fs::path data = temp / "data";
    fs::create_directories(data);
    {
        // The store as a game left it: row 0 lacks columns 3 and 4, two single cells and a
        // column of four wait.
        engine::SettingsStore store(data);
        for (int k = 0; k < 81; ++k)
            store.setInt("bkBoard" + std::to_string(k), k < 9 && k != 3 && k != 4);
        const int trough[3] = {18, 18, 10};
        for (int k = 0; k < 3; ++k) store.setInt("bkTrough" + std::to_string(k), trough[k]);
        store.setBool("isBKContinue", true);
        store.setInt("BKScore", 40);
    }
    const std::string resume = std::string(kOpening) + "tapnode text=\"Continue\"\nframes 40\n";

    // The first run: the kept game; the board and the pieces. The second: where each copy
    // shows.
    std::string script = resume + "screenshot " + (temp / "board.png").string() + "\n" +
                         testsupport::lookAround(temp / "", 0, nullptr) + "quit\n";
    const auto firstRun = program.run(data, temp / "run0.txt", script);
    ASSERT_EQ(firstRun.status, 0) << firstRun.err;
    std::optional<DumpedGame> first = readGame(testsupport::readDump(temp / "state0.json"));
    ASSERT_TRUE(first) << firstRun.err;
    ASSERT_EQ(first->pieceCentres.size(), 3u);
    EXPECT_EQ(std::count(first->occupied.begin(), first->occupied.end(), true), 7);
    EXPECT_EQ(first->score, "40");
    DumpedGame game = *first;
    script = resume + testsupport::lookAround(temp / "", 0, &game.pieceCentres) + "quit\n";
    const auto picksRun = program.run(data, temp / "run0b.txt", script);
    ASSERT_EQ(picksRun.status, 0) << picksRun.err;

    bool shotDrag = false;
    int run = 1;
    for (; run <= 10; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::string last = std::to_string(run - 1);
        std::vector<std::vector<engine::Vec2>> copies;
        for (size_t slot = 0; slot < game.pieceCentres.size(); ++slot)
            copies.push_back(readCopy(testsupport::readDump(
                temp / ("copy" + last + "_" + std::to_string(slot) + ".json"))));
        const std::optional<Move> move = bestMove(game, copies);
        ASSERT_TRUE(move) << "no piece fits";

        // This run: the kept game again, the drag in six steps, the release, two seconds for
        // the points, then the board and the pieces for the next move.
        script = resume + "dump " + (temp / "resumed.json").string() + "\n";
        script += testsupport::dragSteps(move->from, move->by, 6);
        if (!shotDrag) script += "screenshot " + (temp / "drag.png").string() + "\n";
        script += "up " + testsupport::scriptPoint(move->from + move->by) + "\nframes 3\n";
        if (move->lines > 0) script += "screenshot " + (temp / "clear.png").string() + "\n";
        script += "frames 120\n" + testsupport::lookAround(temp / "", run, nullptr) + "quit\n";
        const auto r = program.run(data, temp / ("run" + std::to_string(run) + ".txt"), script);
        ASSERT_EQ(r.status, 0) << r.err;
        shotDrag = true;

        // The run began on the board the last one left.
        const std::optional<DumpedGame> before =
            readGame(testsupport::readDump(temp / "resumed.json"));
        ASSERT_TRUE(before) << r.err;
        EXPECT_EQ(before->occupied, game.occupied);
        EXPECT_EQ(before->score, game.score);

        std::optional<DumpedGame> now =
            readGame(testsupport::readDump(temp / ("state" + std::to_string(run) + ".json")));
        ASSERT_TRUE(now) << r.err;
        EXPECT_NE(now->score, game.score) << "the drag placed nothing";
        game = *now;
        if (game.cleared) break;
        // Where the copies of the pieces now waiting show.
        script = resume + testsupport::lookAround(temp / "", run, &game.pieceCentres) + "quit\n";
        const auto look = program.run(data, temp / ("look" + std::to_string(run) + ".txt"), script);
        ASSERT_EQ(look.status, 0) << look.err;
    }
    ASSERT_TRUE(game.cleared) << "no line cleared in " << run << " moves";

    // Going to the background and back keeps the game; a new run resumes it from the store.
    script = resume + "background\nframes 5\nforeground\nframes 5\ndump " +
             (temp / "back.json").string() + "\nquit\n";
    const auto backRun = program.run(data, temp / "back.txt", script);
    ASSERT_EQ(backRun.status, 0) << backRun.err;
    script = resume + "dump " + (temp / "again.json").string() + "\nquit\n";
    const auto againRun = program.run(data, temp / "again.txt", script);
    ASSERT_EQ(againRun.status, 0) << againRun.err;
    for (const char* name : {"back.json", "again.json"}) {
        SCOPED_TRACE(name);
        const std::optional<DumpedGame> again = readGame(testsupport::readDump(temp / name));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->occupied, game.occupied);
        EXPECT_EQ(again->score, game.score);
    }
    EXPECT_EQ(testsupport::storedInt(data, "BKScore", -1), std::stoi(game.score));
    EXPECT_EQ(testsupport::storedInt(data, "isBKContinue", -1), 1);
    for (int column = 0; column < 9; ++column)
        for (int row = 0; row < 9; ++row)
            EXPECT_EQ(
                testsupport::storedInt(data, "bkBoard" + std::to_string(row * 9 + column), -1),
                game.occupied[size_t(column * 9 + row)] ? 1 : 0)
                << column << "," << row;

    for (const char* shot : {"board.png", "drag.png", "clear.png"}) {
        EXPECT_GT(fs::file_size(temp / shot), 1000u) << shot;
        testsupport::keepShot(temp / shot, std::string("block_") + shot);
    }
}

// Headless runs start on 1 January 2026: the title shows that date, stores it, and its daily
// button opens the board it drew, numbers and all, in either language.
TEST(BKScriptedRun, TheDailyChallengeOpensOnTheBoardOfTheDay) {
    for (const char* language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        const testsupport::ScriptRunner program(std::string("--language ") + language +
                                                " --seed 7");
        testsupport::TempFolder temp("block");
        const fs::path data = temp / "data";
        fs::create_directories(data);
        const std::string lang = language;
        const std::string script =
            std::string(kOpening) + "screenshot " + (temp / "title.png").string() + "\ndump " +
            (temp / "title.json").string() +
            "\ntapnode frame=bk_dailyItem.png\nframes 40\n"
            "screenshot " +
            (temp / "daily.png").string() + "\ndump " + (temp / "daily.json").string() + "\nquit\n";
        const auto r = program.run(data, temp / "daily.txt", script);
        ASSERT_EQ(r.status, 0) << r.err;

        const json title = testsupport::readDump(temp / "title.json");
        ASSERT_TRUE(title.is_object());
        EXPECT_EQ(title["screen"], "BKMenu");
        EXPECT_NE(testsupport::findNode(title, "text", lang == "zh" ? "1月01日" : "Jan 01"),
                  nullptr);
        EXPECT_EQ(testsupport::storedInt(data, "BKYear", -1), 2026);
        EXPECT_EQ(testsupport::storedInt(data, "BKMonth", -1), 1);
        EXPECT_EQ(testsupport::storedInt(data, "BKDay", -1), 1);
        EXPECT_EQ(testsupport::storedInt(data, "isBKChangeDate", -1), 0);
        const int level = testsupport::storedInt(data, "BKCurrLevel", -1);
        ASSERT_GE(level, 0);
        ASSERT_LT(level, kDayBoardCount);

        const std::optional<DumpedGame> daily =
            readGame(testsupport::readDump(temp / "daily.json"), "BKDaily");
        ASSERT_TRUE(daily) << r.err;
        for (int k = 0; k < 81; ++k) {
            const int v = kDayType[level][k];
            EXPECT_EQ(daily->occupied[size_t(k)], v != 0) << k;
            EXPECT_EQ(daily->number[size_t(k)], v >= 2 ? v : 0) << k;
        }
        EXPECT_EQ(daily->pieceCentres.size(), 3u);
        for (const char* shot : {"title.png", "daily.png"}) {
            EXPECT_GT(fs::file_size(temp / shot), 1000u) << shot;
            testsupport::keepShot(temp / shot, "block_" + lang + "_" + shot);
        }
    }
}

}  // namespace
}  // namespace block
