// The sliding puzzle played by the real program, headless under a script: open it from the
// game list, choose a size, read the board from a dump, solve it with the solver and replay
// the solution as taps; the win overlay comes up and the best time is in the settings store.
//
// Two runs with the same seed: the first only dumps the board the shuffle gives, the second
// checks it is the same board and plays the taps the solver computed from the first dump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "games/slide/rules/SlideClock.h"
#include "games/slide/rules/SlideSolver.h"
#include "tests/support/Dump.h"
#include "tests/support/ProgramRun.h"

namespace slide {
namespace {

namespace fs = std::filesystem;
using testsupport::json;

constexpr int kSize = 4;
constexpr const char* kSeed = "41";

// Every run: English, and one seed so that every run deals the same board.
const testsupport::ScriptRunner kProgram(std::string("--language en --seed ") + kSeed);

// The opening of every run: the game list, the sliding puzzle's button (tag 1), the size.
std::string opening() {
    return "frames 2\n"
           "tapnode type=ImageButton tag=1\n"
           "frames 2\n"
           "screenshot {menu}\n"
           "tapnode frame=playItem" +
           std::to_string(kSize) +
           ".png\n"
           "frames 12\n";
}

std::string fill(std::string text, const std::string& key, const std::string& value) {
    for (size_t at; (at = text.find("{" + key + "}")) != std::string::npos;)
        text.replace(at, key.size() + 2, value);
    return text;
}

// The board as a dump shows it: every tile ("NumBoard") with its digits ("0.png" ... "9.png")
// as children, the hole's tile hidden. Cells come from the tiles' places: columns left to
// right, rows top to bottom.
struct DumpedBoard {
    SlideBoard board;
    std::map<Cell, std::pair<double, double>> centres;
};

std::optional<DumpedBoard> readBoard(const json& dump) {
    if (!dump.is_object() || !dump.contains("nodes")) return std::nullopt;
    struct Tile {
        int id;
        double x, y;
        bool shown;
        std::vector<std::pair<double, int>> digits;  // x, digit
    };
    std::map<int, Tile> tiles;
    for (const json* node : testsupport::findNodes(dump, "type", "NumBoard")) {
        const auto [x, y] = testsupport::boxCentre(*node);
        tiles[(*node)["id"].get<int>()] =
            Tile{(*node)["id"].get<int>(), x, y, (*node)["visible"].get<bool>(), {}};
    }
    for (const json& node : dump["nodes"]) {
        if (!node["parent"].is_number() || !node["frame"].is_string()) continue;
        auto tile = tiles.find(node["parent"].get<int>());
        const std::string frame = node["frame"];
        if (tile == tiles.end() || frame.size() != 5 || frame.substr(1) != ".png") continue;
        tile->second.digits.emplace_back(node["x"].get<double>(), frame[0] - '0');
    }
    const int n = static_cast<int>(std::lround(std::sqrt(double(tiles.size()))));
    if (n * n != static_cast<int>(tiles.size()) || n < 3) return std::nullopt;

    double minX = 1e9, maxY = -1e9, step = 0;
    for (const auto& [id, tile] : tiles)
        minX = std::min(minX, tile.x), maxY = std::max(maxY, tile.y);
    for (const auto& [id, tile] : tiles)
        if (tile.x > minX + 1 && (step == 0 || tile.x - minX < step)) step = tile.x - minX;
    std::vector<int> cells(size_t(n * n), 0);
    DumpedBoard dumped{SlideBoard(n), {}};
    for (auto& [id, tile] : tiles) {
        const Cell cell{int(std::lround((tile.x - minX) / step)),
                        int(std::lround((maxY - tile.y) / step))};
        if (cell.column < 0 || cell.column >= n || cell.row < 0 || cell.row >= n)
            return std::nullopt;
        std::sort(tile.digits.begin(), tile.digits.end());
        int value = 0;
        for (auto [x, digit] : tile.digits) value = value * 10 + digit;
        if (!tile.shown) value = n * n;
        cells[size_t(cell.row * n + cell.column)] = value;
        dumped.centres[cell] = {tile.x, tile.y};
    }
    auto board = SlideBoard::fromCells(n, cells);
    if (!board) return std::nullopt;
    dumped.board = *board;
    return dumped;
}

// The text of the label on the picture `frame` (the last node showing it).
std::string labelOn(const json& dump, const std::string& frame) {
    const auto plates = testsupport::findNodes(dump, "frame", frame);
    if (plates.empty()) return "";
    for (const json* node : testsupport::childrenOf(dump, plates.back()->at("id").get<int>()))
        if ((*node)["text"].is_string()) return (*node)["text"];
    return "";
}

TEST(SlideScriptedRun, OpensFromTheListSolvesTheDumpedBoardAndKeepsTheBestTime) {
    testsupport::TempFolder temp("slide");
    fs::create_directories(temp / "first");
    fs::create_directories(temp / "second");

    // First run: the board the seed gives.
    const fs::path firstScript = temp / "first.txt";
    const std::string firstRun = fill(opening(), "menu", (temp / "menu.png").string()) + "dump " +
                                 (temp / "board.json").string() + "\nquit\n";
    const auto first = kProgram.run(temp / "first", firstScript, firstRun);
    ASSERT_EQ(first.status, 0) << first.err;
    const auto dumped = readBoard(testsupport::readDump(temp / "board.json"));
    ASSERT_TRUE(dumped) << "no board in the dump";
    ASSERT_EQ(dumped->board.size(), kSize);
    ASSERT_FALSE(dumped->board.isSolved());
    const auto taps = solveSlide(dumped->board);
    ASSERT_TRUE(taps) << dumped->board;

    // Second run: the same board again, then the solution as taps, each given time to slide.
    std::string secondRun = fill(opening(), "menu", (temp / "menu2.png").string());
    secondRun += "dump " + (temp / "again.json").string() + "\n";
    secondRun += "wait 2\nscreenshot " + (temp / "board.png").string() + "\n";
    for (Cell cell : *taps) {
        const auto [x, y] = dumped->centres.at(cell);
        secondRun += "tap " + std::to_string(x) + " " + std::to_string(y) + "\nframes 6\n";
    }
    secondRun += "wait 0.5\n";
    secondRun += "dump " + (temp / "won.json").string() + "\n";
    secondRun += "screenshot " + (temp / "won.png").string() + "\nquit\n";
    const fs::path secondScript = temp / "second.txt";
    const auto second = kProgram.run(temp / "second", secondScript, secondRun);
    ASSERT_EQ(second.status, 0) << second.err;

    const auto again = readBoard(testsupport::readDump(temp / "again.json"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->board, dumped->board);
    const json won = testsupport::readDump(temp / "won.json");
    ASSERT_NE(testsupport::findNode(won, "type", "WinLayer"), nullptr) << "no win overlay";
    // PLAYSHELF_SHOTS names a folder to keep the screenshots in, for a look at them.
    const char* keep = std::getenv("PLAYSHELF_SHOTS");
    for (const char* shot : {"menu.png", "board.png", "won.png"}) {
        EXPECT_GT(fs::file_size(temp / shot), 1000u) << shot;
        if (keep)
            fs::copy_file(temp / shot, fs::path(keep) / (std::string("slide_") + shot),
                          fs::copy_options::overwrite_existing);
    }

    // Quitting saved the model: the time of this first win is the best for the size.
    const std::string shownTime = labelOn(won, "nowTime.png");
    const int best =
        testsupport::storedInt(temp / "second", "numberBest" + std::to_string(kSize - 3), 0);
    EXPECT_GE(best, 2);
    EXPECT_EQ(formatClock(best), shownTime);
    EXPECT_EQ(labelOn(won, "bestTime.png"), shownTime);
}

}  // namespace
}  // namespace slide
