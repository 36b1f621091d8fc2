// The tile level pages and overlays in the real program, headless under scripts: open the
// level pages from the game list, the settings overlay, start level 1, pause, use up the
// shuffles until the reward offer opens; and, from the board the first run dumps, win the
// level and lose it by taps, for the won and lost overlays. In English and in Chinese, with a
// screenshot of every screen and overlay.
//
// Every run has the same seed and the same opening, so every run deals the same board.

#include <gtest/gtest.h>
#include <cstdlib>

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/tiled/TiledMap.h"
#include "games/tile/rules/TileBoard.h"
#include "games/tile/rules/TileDealSolver.h"
#include "games/tile/rules/TileGrid.h"
#include "games/tile/rules/TileLayout.h"
#include "tests/support/Dump.h"
#include "tests/support/ProgramRun.h"

namespace tile {
namespace {

namespace fs = std::filesystem;
using testsupport::json;

constexpr const char* kSeed = "23";

// The run's exit status; what went wrong on standard error when it failed.
testsupport::RunResult runScript(const std::string& language, const fs::path& dataDir,
                                 const fs::path& scriptFile, const std::string& script) {
    fs::create_directories(dataDir);
    const testsupport::ScriptRunner runner("--language " + language + " --seed " + kSeed);
    return runner.run(dataDir, scriptFile, script);
}

json readJson(const fs::path& file) {
    return testsupport::readDump(file);
}

size_t countType(const json& dump, const std::string& type) {
    return testsupport::findNodes(dump, "type", type).size();
}

bool hasFrame(const json& dump, const std::string& frame) {
    return testsupport::findNode(dump, {{"frame", frame}, {"visible", true}}) != nullptr;
}

// --- The dealt board, read from a dump ------------------------------------------------------

struct DumpedTile {
    double x, y;  // centre
    int z;
    int kind;
};

std::vector<DumpedTile> dumpedTiles(const json& dump) {
    std::vector<DumpedTile> tiles;
    for (const json& node : dump["nodes"]) {
        if (node["type"] != "TileSprite" || !node["frame"].is_string()) continue;
        // "tile1_K.png" free, "tile_d1_K.png" covered; level 1 deals nothing face down.
        const std::string frame = node["frame"];
        const size_t bar = frame.rfind('_');
        const int kind = std::atoi(frame.c_str() + bar + 1);
        const json& box = node["box"];
        tiles.push_back({box[0].get<double>() + box[2].get<double>() / 2,
                         box[1].get<double>() + box[3].get<double>() / 2, node["z"].get<int>(),
                         kind});
    }
    return tiles;
}

std::optional<TileGrid> mapGrid(const std::string& mapName) {
    const std::string xml =
        testsupport::readFile(fs::path(testsupport::builtResources()) / "tileMaps" / mapName);
    engine::Strong<engine::TiledMap> map = engine::TiledMap::parse(xml, mapName);
    if (!map) return std::nullopt;
    std::vector<TileLayerData> layers;
    for (int n = 1;; ++n) {
        const engine::TileLayer* layer = map->layer("Layer" + std::to_string(n));
        if (!layer) break;
        TileLayerData data{layer->width(), layer->height(), {}};
        for (int r = 0; r < layer->height(); ++r)
            for (int c = 0; c < layer->width(); ++c) data.ids.push_back(layer->tileAt(c, r));
        layers.push_back(std::move(data));
    }
    std::string fault;
    return TileGrid::fromLayers(layers, fault);
}

// The board as dealt: each dumped tile belongs to the cell of its drawing order whose place
// is nearest to it. Tile ids follow the grid's hand-out order; `centres` says where to tap.
struct DealtBoard {
    TileBoard board;
    std::vector<std::pair<double, double>> centres;
};

std::optional<DealtBoard> dealtBoard(const json& dump, const TileGrid& grid) {
    const std::vector<DumpedTile> tiles = dumpedTiles(dump);
    const std::vector<TileCell> cells = grid.occupiedCells();
    if (tiles.size() != cells.size() || tiles.empty()) return std::nullopt;
    const auto metrics = tileMetrics(grid.cols(), grid.rows());
    if (!metrics) return std::nullopt;
    const json& anyTile = *std::find_if(dump["nodes"].begin(), dump["nodes"].end(),
                                        [](const json& n) { return n["type"] == "TileSprite"; });
    const TileView view{dump["visible"][0].get<float>(), dump["visible"][1].get<float>(),
                        anyTile["box"][2].get<float>() / metrics->scale,
                        anyTile["box"][3].get<float>() / metrics->scale};
    std::vector<DealtTile> dealt(cells.size());
    DealtBoard out;
    out.centres.resize(cells.size());
    std::vector<bool> taken(tiles.size(), false);
    for (size_t i = 0; i < cells.size(); ++i) {
        const TilePlacement place =
            placeTile(*metrics, grid.cols(), grid.rows(), cells[i], false, view);
        int best = -1;
        double bestDistance = 1e9;
        for (size_t t = 0; t < tiles.size(); ++t) {
            if (taken[t] || tiles[t].z != place.z) continue;
            const double d = std::hypot(tiles[t].x - place.x, tiles[t].y - place.y);
            if (d < bestDistance) best = int(t), bestDistance = d;
        }
        if (best < 0 || bestDistance > 2) return std::nullopt;
        taken[size_t(best)] = true;
        dealt[i] = {tiles[size_t(best)].kind, false};
        out.centres[i] = {tiles[size_t(best)].x, tiles[size_t(best)].y};
    }
    out.board = TileBoard(grid, dealt);
    return out;
}

// Picks that fill the tray without a triple: new kinds first, then pairs, each a free tile.
std::optional<std::vector<int>> losingPicks(TileBoard board, int slots) {
    std::map<int, int> inTray;
    std::vector<int> picks;
    while (int(picks.size()) < slots) {
        int choice = -1;
        for (int wanted : {0, 1}) {
            for (int id : board.activeTiles())
                if (inTray[board.tile(id).kind] == wanted) {
                    choice = id;
                    break;
                }
            if (choice >= 0) break;
        }
        if (choice < 0) return std::nullopt;
        ++inTray[board.tile(choice).kind];
        board.take(choice);
        picks.push_back(choice);
    }
    return picks;
}

std::string tapsFor(const DealtBoard& dealt, const std::vector<int>& picks) {
    std::string taps;
    for (int id : picks) {
        const auto [x, y] = dealt.centres[size_t(id)];
        taps += "tap " + std::to_string(x) + " " + std::to_string(y) + "\nframes 8\n";
    }
    return taps;
}

// --- The runs ---------------------------------------------------------------------------------

class TilePageScript : public ::testing::TestWithParam<const char*> {
  protected:
    std::string language() const { return GetParam(); }
    fs::path shot(const std::string& name) const {
        return temp / (name + "_" + language() + ".png");
    }

    // The game list, its tile button, the level pages and their settings overlay, then level
    // 1 left half a second to deal; the board is dumped into `board`.
    std::string opening(const std::string& board, bool shots) const {
        const auto screenshot = [&](const std::string& name) {
            return shots ? "screenshot " + shot(name).string() + "\n" : std::string();
        };
        return "frames 2\n"
               "tapnode type=ImageButton tag=2\n"
               "frames 2\n"
               "dump " +
               (temp / "pages.json").string() + "\n" + screenshot("pages") +
               "tapnode frame=tile_setItem_n.png\n"
               "wait 0.3\n"
               "dump " +
               (temp / "options.json").string() + "\n" + screenshot("options") +
               "tapnode frame=tile_closeItem.png\n"
               "frames 2\n"
               "tapnode type=TileLevelSprite\n"
               "wait 0.5\n"
               "dump " +
               board + "\n";
    }

    void keep(const fs::path& file) const {
        EXPECT_GT(fs::exists(file) ? fs::file_size(file) : 0, 1000u) << file;
        // PLAYSHELF_SHOTS names a folder to keep the screenshots in, for a look at them.
        if (const char* folder = std::getenv("PLAYSHELF_SHOTS"); folder && fs::exists(file))
            fs::copy_file(file, fs::path(folder) / ("tile_" + file.filename().string()),
                          fs::copy_options::overwrite_existing);
    }

    testsupport::TempFolder temp{"tilepages"};
};

TEST_P(TilePageScript, OpensThePagesStartsLevelOneAndShowsEveryOverlay) {
    // First run: the pages, the settings, level 1, the pause overlay, then the seventh
    // shuffle of the six the game starts with opens the reward offer.
    std::string first = opening((temp / "board.json").string(), true);
    first += "tapnode frame=tile_pauseItem_n.png\nwait 0.3\n";
    first +=
        "dump " + (temp / "pause.json").string() + "\nscreenshot " + shot("pause").string() + "\n";
    first += "tapnode frame=tile_bigItem1_n.png\nframes 2\n";
    for (int i = 0; i < 7; ++i) first += "tapnode frame=tile_resetItem_n.png\nwait 0.3\n";
    first += "dump " + (temp / "reward.json").string() + "\nscreenshot " + shot("reward").string() +
             "\nquit\n";
    const testsupport::RunResult firstRun =
        runScript(language(), temp / "data1", temp / "first.txt", first);
    ASSERT_EQ(firstRun.status, 0) << firstRun.err;

    const json pages = readJson(temp / "pages.json");
    EXPECT_EQ(pages["screen"], "TileMain");
    EXPECT_EQ(countType(pages, "TileLevelSprite"), 300u);
    EXPECT_EQ(countType(pages, "TileLevelView"), 5u);
    const json options = readJson(temp / "options.json");
    EXPECT_EQ(countType(options, "TileLayer"), 1u);
    EXPECT_TRUE(hasFrame(options, "tile_onItem.png"));
    const json board = readJson(temp / "board.json");
    EXPECT_EQ(board["screen"], "TileGame");
    const json pause = readJson(temp / "pause.json");
    EXPECT_EQ(countType(pause, "TileLayer"), 1u);
    EXPECT_TRUE(hasFrame(pause, "tile_clock.png"));
    const json reward = readJson(temp / "reward.json");
    EXPECT_EQ(countType(reward, "TileLayer"), 1u);
    EXPECT_TRUE(hasFrame(reward, "tile_rewarded3.png"));
    for (const char* name : {"pages", "options", "pause", "reward"}) keep(shot(name));
    EXPECT_EQ(testsupport::storedInt(temp / "data1", "tileLevelKey0", -7), 0)
        << "the first visit opened level 1";
    EXPECT_EQ(testsupport::storedInt(temp / "data1", "tileScene", -7), 0);
    EXPECT_EQ(testsupport::storedInt(temp / "data1", "tileReset", -7), 0);

    // The dealt board, solved and filled.
    const auto grid = mapGrid("tile1_1.tmx");
    ASSERT_TRUE(grid);
    const auto dealt = dealtBoard(board, *grid);
    ASSERT_TRUE(dealt) << "the dump does not match the map";
    const DealSolution solution = TileDealSolver().solve(dealt->board);
    ASSERT_EQ(solution.verdict, DealVerdict::Won);
    const auto lose = losingPicks(dealt->board, 7);
    ASSERT_TRUE(lose);

    struct End {
        const char* name;
        std::vector<int> picks;
        const char* frame;  // the overlay's picture
    };
    for (const End& end :
         {End{"won", solution.picks, "tile_win.png"}, End{"lost", *lose, "tile_arrow.png"}}) {
        SCOPED_TRACE(end.name);
        const fs::path again = temp / (std::string(end.name) + "_board.json");
        const fs::path after = temp / (std::string(end.name) + ".json");
        std::string run = opening(again.string(), false) + tapsFor(*dealt, end.picks);
        run += "wait 1\ndump " + after.string() + "\nscreenshot " + shot(end.name).string() +
               "\nquit\n";
        const fs::path script = temp / (std::string(end.name) + ".txt");
        const testsupport::RunResult result = runScript(language(), temp / end.name, script, run);
        ASSERT_EQ(result.status, 0) << result.err;
        const auto same = dealtBoard(readJson(again), *grid);
        ASSERT_TRUE(same);
        EXPECT_EQ(same->board, dealt->board) << "another deal";
        const json shown = readJson(after);
        EXPECT_EQ(countType(shown, "TileLayer"), 1u);
        EXPECT_TRUE(hasFrame(shown, end.frame));
        keep(shot(end.name));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TilePageScript, ::testing::Values("en", "zh"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace tile
