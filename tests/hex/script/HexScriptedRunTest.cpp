// The hexagon puzzle played by the real program, headless under scripts, one run per move on
// one data folder: each run opens the game from the game list (so every run after the first
// resumes the kept game), drags a piece where the previous run's dumps say it fits best, then
// dumps the board and picks each waiting piece once (cancelling the touch) to see where its
// dragged copy shows. Runs go on until a line clears; then a run goes to the background and
// back, and a last run resumes the same board and score from the settings store.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/storage/SettingsStore.h"
#include "games/hex/rules/HexGrid.h"
#include "games/hex/rules/HexKeptGame.h"
#include "tests/support/Dump.h"
#include "tests/support/PieceDragScript.h"
#include "tests/support/ProgramRun.h"

namespace hex {
namespace {

namespace fs = std::filesystem;
using testsupport::json;

// Every run: English, one seed.
const testsupport::ScriptRunner kProgram("--language en --seed 7");

// The game list, then the third button: the hexagon game, its pieces in their slots.
const char* kOpening =
    "frames 2\n"
    "tapnode type=ImageButton tag=3\n"
    "frames 30\n";

// The board and the trough as a dump shows them. The cells are listed in the board's own
// order (row by row from the top, each from the left) and a filled one is opaque; the pieces
// are the three "HexBlock" nodes, left to right.
struct DumpedGame {
    HexGrid grid;
    std::vector<engine::Vec2> cellCentres;  // in allBoardCells() order
    std::vector<engine::Vec2> pieceCentres;
    std::string score;
    bool over = false;
    bool cleared = false;  // a clear sound was played in the run
};

std::optional<DumpedGame> readGame(const json& dump) {
    if (!dump.is_object() || dump["screen"] != "HexGame") return std::nullopt;
    DumpedGame game;
    const std::vector<HexCell>& cells = allBoardCells();
    int scoreLabels = 0;
    for (const json& node : dump["nodes"]) {
        if (node["type"] == "HexBoard") {
            const size_t k = game.cellCentres.size();
            if (k >= cells.size()) return std::nullopt;
            game.cellCentres.push_back({node["x"].get<float>(), node["y"].get<float>()});
            if (node["opacity"] == 255) game.grid.fill(cells[k], 0);
        } else if (node["type"] == "HexBlock") {
            game.pieceCentres.push_back(testsupport::nodeCentre(node));
        } else if (node["type"] == "HexOver") {
            game.over = true;
        } else if (node["type"] == "TextLabel" && node["parent"] == 0 && scoreLabels++ == 0) {
            game.score = node["text"];  // the first label of the screen is the score
        }
    }
    std::sort(game.pieceCentres.begin(), game.pieceCentres.end(),
              [](engine::Vec2 a, engine::Vec2 b) { return a.x < b.x; });
    for (const json& sound : dump["sounds"])
        if (sound["file"] == "hex_clear1.mp3") game.cleared = true;
    if (game.cellCentres.size() != cells.size() || game.pieceCentres.size() != 3)
        return std::nullopt;
    return game;
}

// The dragged copy of a picked piece: its hexagons' centres, in the piece's shape order.
std::vector<engine::Vec2> readCopy(const json& dump) {
    std::vector<engine::Vec2> hexagons;
    for (const json& node : dump["nodes"])
        if (node["frame"] == "hex_3.png")
            hexagons.push_back({node["x"].get<float>(), node["y"].get<float>()});
    return hexagons;
}

// One move: the piece of `slot` picked at its centre and dragged by `by`.
struct Move {
    int slot = -1;
    engine::Vec2 by;
    int lines = 0;
};

// The best move the dumps allow: the one that clears most lines, else the one that leaves
// the lines fullest (the sum of the squares of their filled counts).
std::optional<Move> bestMove(const DumpedGame& game,
                             const std::vector<std::vector<engine::Vec2>>& copies) {
    const std::vector<HexCell>& cells = allBoardCells();
    // The board's spacing, from two neighbours in the middle row.
    const auto indexOf = [&](HexCell cell) {
        return size_t(std::find(cells.begin(), cells.end(), cell) - cells.begin());
    };
    const engine::Vec2 middle = game.cellCentres[indexOf({4, 4})];
    const float across = game.cellCentres[indexOf({4, 5})].x - middle.x;
    const float down = middle.y - game.cellCentres[indexOf({5, 5})].y;

    std::optional<Move> best;
    long bestValue = -1;
    for (int slot = 0; slot < 3; ++slot) {
        const std::vector<engine::Vec2>& copy = copies[size_t(slot)];
        if (copy.empty()) continue;
        // Each hexagon's cell offset from the first one, on the board's spacing.
        std::vector<HexCell> offsets;
        for (engine::Vec2 p : copy) {
            const int dr = int(std::lround((copy[0].y - p.y) / down));
            const int dc = int(std::lround((p.x - copy[0].x) / across + dr / 2.0));
            offsets.push_back({dr, dc});
        }
        for (size_t k = 0; k < cells.size(); ++k) {
            HexGrid after = game.grid;
            std::vector<HexCell> placed;
            for (HexCell offset : offsets) {
                const HexCell cell{cells[k].row + offset.row, cells[k].column + offset.column};
                if (!isBoardCell(cell) || after.isFilled(cell)) break;
                after.fill(cell, 0);
                placed.push_back(cell);
            }
            if (placed.size() != offsets.size()) continue;
            int lines = 0;
            long fullness = 0;
            for (HexCell cell : allBoardCells()) {
                for (HexAxis axis : kHexAxes) {
                    // Each line once: from its first cell in clearing order.
                    const std::vector<HexCell> line = lineThrough(cell, axis);
                    if (axis != HexAxis::Diagonal ? line.front() != cell : line.back() != cell)
                        continue;
                    int filled = 0;
                    for (HexCell member : line) filled += after.isFilled(member);
                    if (filled == int(line.size())) ++lines;
                    fullness += long(filled) * filled;
                }
            }
            const long value = lines * 100000L + fullness;
            if (value > bestValue) {
                bestValue = value;
                best = Move{slot, game.cellCentres[k] - copy[0], lines};
            }
        }
    }
    return best;
}

TEST(HexScriptedRun, DragsPiecesUntilALineClearsAndTheNextRunResumesTheGame) {
    testsupport::TempFolder temp("hex");
    const fs::path data = temp / "data";
    fs::create_directories(data);

    // The first run: a new game; the board, the pieces and where each one's copy shows.
    std::string script = std::string(kOpening) + "screenshot " + (temp / "board.png").string() +
                         "\n" + testsupport::lookAround(temp / "", 0, nullptr) + "quit\n";
    const auto firstRun = kProgram.run(data, temp / "run0.txt", script);
    ASSERT_EQ(firstRun.status, 0) << firstRun.err;
    const std::optional<DumpedGame> first = readGame(testsupport::readDump(temp / "state0.json"));
    ASSERT_TRUE(first) << firstRun.err;
    DumpedGame game = *first;
    EXPECT_EQ(game.grid.filledCount(), 0);
    EXPECT_EQ(game.score, "0");
    script = std::string(kOpening) + testsupport::lookAround(temp / "", 0, &game.pieceCentres) +
             "quit\n";
    const auto picksRun = kProgram.run(data, temp / "run0b.txt", script);
    ASSERT_EQ(picksRun.status, 0) << picksRun.err;

    bool shotDrag = false;
    int run = 1;
    for (; run <= 40; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const std::string last = std::to_string(run - 1);
        std::vector<std::vector<engine::Vec2>> copies;
        for (int slot = 0; slot < 3; ++slot)
            copies.push_back(readCopy(testsupport::readDump(
                temp / ("copy" + last + "_" + std::to_string(slot) + ".json"))));
        for (const auto& copy : copies) ASSERT_FALSE(copy.empty()) << "a pick showed no copy";
        const std::optional<Move> move = bestMove(game, copies);
        ASSERT_TRUE(move) << "no piece fits:" << game.grid;

        // This run: the kept game again, the drag in six steps, the release, a second for
        // the count-up, then the board and the pieces for the next move.
        const engine::Vec2 from = game.pieceCentres[size_t(move->slot)];
        script = std::string(kOpening) + "dump " + (temp / "resumed.json").string() + "\n";
        script += testsupport::dragSteps(from, move->by, 6);
        if (!shotDrag) script += "screenshot " + (temp / "drag.png").string() + "\n";
        script += "up " + testsupport::scriptPoint(from + move->by) + "\nframes 3\n";
        if (move->lines > 0) script += "screenshot " + (temp / "clear.png").string() + "\n";
        script += "frames 60\n";
        script += testsupport::lookAround(temp / "", run, &game.pieceCentres) + "quit\n";
        const fs::path file = temp / ("run" + std::to_string(run) + ".txt");
        const auto r = kProgram.run(data, file, script);
        ASSERT_EQ(r.status, 0) << r.err;
        shotDrag = true;

        // The run began on the board the last one left.
        const std::optional<DumpedGame> before =
            readGame(testsupport::readDump(temp / "resumed.json"));
        ASSERT_TRUE(before) << r.err;
        EXPECT_EQ(before->grid, game.grid);
        EXPECT_EQ(before->score, game.score);

        std::optional<DumpedGame> now =
            readGame(testsupport::readDump(temp / ("state" + std::to_string(run) + ".json")));
        ASSERT_TRUE(now) << r.err;
        EXPECT_NE(now->score, game.score) << "the drag placed nothing";
        game = *now;
        if (game.cleared || game.over) break;
    }
    ASSERT_TRUE(game.cleared) << "no line cleared in " << run << " moves";
    EXPECT_LT(game.grid.filledCount(), 61);

    // Going to the background and back keeps the game; a new run resumes it from the store.
    script = std::string(kOpening) + "background\nframes 5\nforeground\nframes 5\n" + "dump " +
             (temp / "back.json").string() + "\nquit\n";
    const auto backRun = kProgram.run(data, temp / "back.txt", script);
    ASSERT_EQ(backRun.status, 0) << backRun.err;
    script = std::string(kOpening) + "dump " + (temp / "again.json").string() + "\nquit\n";
    const auto againRun = kProgram.run(data, temp / "again.txt", script);
    ASSERT_EQ(againRun.status, 0) << againRun.err;
    for (const char* name : {"back.json", "again.json"}) {
        SCOPED_TRACE(name);
        const std::optional<DumpedGame> again = readGame(testsupport::readDump(temp / name));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->grid, game.grid);
        EXPECT_EQ(again->score, game.score);
    }
    EXPECT_FALSE(engine::SettingsStore(data).getBool("isHexNew", true));
    std::string score;
    for (char c : game.score)
        if (c != ' ') score += c;
    EXPECT_EQ(testsupport::storedInt(data, "hexScore", -1), std::stoi(score));
    for (HexCell cell : allBoardCells())
        EXPECT_EQ(
            testsupport::storedInt(data, "hexBoard" + std::to_string(storedIndex(cell)), -1) != -1,
            game.grid.isFilled(cell))
            << cell;

    for (const char* shot : {"board.png", "drag.png", "clear.png"}) {
        EXPECT_GT(fs::file_size(temp / shot), 1000u) << shot;
        testsupport::keepShot(temp / shot, std::string("hex_") + shot);
    }
}

// A game kept a moment before its end resumes where nothing fits: the result overlay opens,
// the score goes to the leaderboard through the host and the next visit is a new game.
TEST(HexScriptedRun, AKeptGameWithNoMoveLeftEndsInTheResult) {
    testsupport::TempFolder temp("hex");
    const fs::path data = temp / "data";
    fs::create_directories(data);
    {
        // The store as a game left it: no two empty cells touch, no single hexagon waits.
        engine::SettingsStore store(data);
        HexGrid grid;
        for (HexCell cell : allBoardCells())
            if ((cell.row + cell.column) % 3 != 0)
                grid.fill(cell, (cell.row * 7 + cell.column) % 24);
        const HexStoredBoard board = storeBoard(grid);
        for (int k = 0; k < kHexStoredBoardSize; ++k)
            store.setInt("hexBoard" + std::to_string(k), board[size_t(k)]);
        const int trough[3] = {2, 13, 7};
        for (int k = 0; k < 3; ++k) store.setInt("hexTrough" + std::to_string(k), trough[k]);
        store.setBool("isHexNew", false);
        store.setInt("hexScore", 2500);
        store.setInt("hexHigh", 4096);
    }
    const std::string script = std::string(kOpening) + "wait 3\nscreenshot " +
                               (temp / "result.png").string() + "\ndump " +
                               (temp / "result.json").string() + "\nquit\n";
    const auto r = kProgram.run(data, temp / "run.txt", script);
    ASSERT_EQ(r.status, 0) << r.err;
    const json dump = testsupport::readDump(temp / "result.json");
    ASSERT_TRUE(dump.is_object());
    bool overlay = false, score = false, high = false;
    for (const json& node : dump["nodes"]) {
        overlay = overlay || node["type"] == "HexOver";
        score = score || node["text"] == "2 500";
        high = high || node["text"] == "4 096";
    }
    EXPECT_TRUE(overlay);
    EXPECT_TRUE(score);
    EXPECT_TRUE(high);
    int posts = 0;
    for (const json& call : dump["host"])
        if (call["method"] == "upLoadScore") {
            ++posts;
            EXPECT_EQ(call["args"][0], 2500);
            EXPECT_EQ(call["args"][1], "playshelf_hexagon");
        }
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(engine::SettingsStore(data).getBool("isHexNew", false));
    EXPECT_GT(fs::file_size(temp / "result.png"), 1000u);
    testsupport::keepShot(temp / "result.png", "hex_result.png");
}

// Quitting a moment after a placement, while its points are still counting: every point is
// in the store when the program has ended.
TEST(HexScriptedRun, QuittingWhileThePointsCountKeepsThemAll) {
    testsupport::TempFolder temp("hex");
    const fs::path data = temp / "data";
    fs::create_directories(data);
    {
        engine::SettingsStore store(data);
        for (int k = 0; k < kHexStoredBoardSize; ++k)
            store.setInt("hexBoard" + std::to_string(k), -1);
        for (int k = 0; k < 3; ++k) store.setInt("hexTrough" + std::to_string(k), 24);
        store.setBool("isHexNew", false);
        store.setInt("hexScore", 1000);
        store.setInt("hexHigh", 1000);
    }
    // Where the middle piece is and where its copy shows when picked.
    std::string script =
        std::string(kOpening) + testsupport::lookAround(temp / "", 0, nullptr) + "quit\n";
    const auto lookRun = kProgram.run(data, temp / "look.txt", script);
    ASSERT_EQ(lookRun.status, 0) << lookRun.err;
    const std::optional<DumpedGame> game = readGame(testsupport::readDump(temp / "state0.json"));
    ASSERT_TRUE(game);
    script = std::string(kOpening) + testsupport::lookAround(temp / "", 0, &game->pieceCentres) +
             "quit\n";
    const auto picksRun = kProgram.run(data, temp / "look2.txt", script);
    ASSERT_EQ(picksRun.status, 0) << picksRun.err;
    const std::vector<engine::Vec2> copy = readCopy(testsupport::readDump(temp / "copy0_1.json"));
    ASSERT_EQ(copy.size(), 1u);

    const engine::Vec2 from = game->pieceCentres[1];
    const engine::Vec2 to = from + (game->cellCentres[30] - copy[0]);  // the middle cell
    script = std::string(kOpening) + "down " + testsupport::scriptPoint(from) +
             "\nframes 1\nmove " + testsupport::scriptPoint(to) + "\nframes 1\nup " +
             testsupport::scriptPoint(to) + "\nframes 3\ndump " + (temp / "placed.json").string() +
             "\nquit\n";
    const auto placeRun = kProgram.run(data, temp / "place.txt", script);
    ASSERT_EQ(placeRun.status, 0) << placeRun.err;
    const std::optional<DumpedGame> placed = readGame(testsupport::readDump(temp / "placed.json"));
    ASSERT_TRUE(placed);
    EXPECT_TRUE(placed->grid.isFilled({4, 4}));
    EXPECT_NE(placed->score, "1 040") << "the count-up was over before the quit";
    EXPECT_EQ(testsupport::storedInt(data, "hexScore", -1), 1040);
    EXPECT_EQ(testsupport::storedInt(data, "hexHigh", -1), 1040);
    EXPECT_EQ(testsupport::storedInt(data, "hexBoard" + std::to_string(storedIndex({4, 4})), -1),
              24);
}

}  // namespace
}  // namespace hex
