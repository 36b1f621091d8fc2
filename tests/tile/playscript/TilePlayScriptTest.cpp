// The tile play screen in the real program, headless under scripts. A first run opens the
// level pages from the game list, starts level 1 and dumps the dealt board; later runs with
// the same seed deal the same board and play it by taps computed from that dump: won by the
// deal solver's picks (its best score and the next level written to the settings store at
// once), lost by seven tiles without a triple, and topped up by rewarded ads (the script's
// `reward`): one asked for nothing adds one of each item, the video button's opens the
// eighth slot.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/tiled/TiledMap.h"
#include "games/tile/rules/TileBoard.h"
#include "games/tile/rules/TileDealSolver.h"
#include "games/tile/rules/TileLayout.h"
#include "games/tile/rules/TilePlay.h"
#include "tests/support/Dump.h"
#include "tests/support/ProgramRun.h"

namespace tile {
namespace {

namespace fs = std::filesystem;
using testsupport::json;

// The game list's tile button, the open level 1 on the level pages, the deal's flights.
const std::string kOpening =
    "frames 2\n"
    "tapnode type=ImageButton tag=2\n"
    "frames 2\n"
    "tapnode frame=tile_level1.png\n"
    "wait 0.5\n";

std::optional<TileGrid> levelOneGrid() {
    const std::string xml =
        testsupport::readFile(fs::path(testsupport::builtResources()) / "tileMaps/tile1_1.tmx");
    engine::Strong<engine::TiledMap> map = engine::TiledMap::parse(xml, "tile1_1.tmx");
    if (!map) return std::nullopt;
    std::vector<TileLayerData> layers;
    for (size_t n = 1; n <= map->layers().size(); ++n) {
        const engine::TileLayer* layer = map->layer("Layer" + std::to_string(n));
        if (!layer) return std::nullopt;
        TileLayerData data{layer->width(), layer->height(), {}};
        for (int r = 0; r < data.rows; ++r)
            for (int c = 0; c < data.cols; ++c) data.ids.push_back(layer->tileAt(c, r));
        layers.push_back(std::move(data));
    }
    std::string fault;
    return TileGrid::fromLayers(layers, fault);
}

// The board the dump shows: each tile ("TileSprite", its frame naming its kind) lies on the
// cell whose place and drawing order it has. Ids follow the grid's hand-out order, as in the
// game; `taps` are the middles of the tiles' touch areas.
struct DumpedBoard {
    TileBoard board;
    std::vector<testsupport::Point> taps;
};

std::optional<DumpedBoard> readBoard(const json& dump, const TileGrid& grid) {
    const std::optional<TileMetrics> metrics = tileMetrics(grid.cols(), grid.rows());
    if (!metrics || dump.is_discarded()) return std::nullopt;
    const std::vector<TileCell> cells = grid.occupiedCells();
    std::vector<DealtTile> dealt(cells.size());
    std::vector<testsupport::Point> taps(cells.size());
    std::vector<bool> found(cells.size(), false);
    const TileView view{dump["visible"][0].get<float>(), dump["visible"][1].get<float>(), 164, 174};
    for (const json* tile : testsupport::findNodes(dump, "type", "TileSprite")) {
        const std::string frame = (*tile)["frame"];
        const int kind = std::atoi(frame.c_str() + frame.rfind('_') + 1);
        for (size_t i = 0; i < cells.size(); ++i) {
            const TilePlacement p =
                placeTile(*metrics, grid.cols(), grid.rows(), cells[i], false, view);
            if (std::abs(p.x - (*tile)["x"].get<double>()) > 0.5 ||
                std::abs(p.y - (*tile)["y"].get<double>()) > 0.5 || p.z != (*tile)["z"])
                continue;
            dealt[i] = {kind, false};
            found[i] = true;
            for (const json* child : testsupport::childrenOf(dump, (*tile)["id"].get<int>()))
                if ((*child)["frame"] == "tile_mask.png") taps[i] = testsupport::boxCentre(*child);
        }
    }
    for (bool f : found)
        if (!f) return std::nullopt;
    return DumpedBoard{TileBoard(grid, dealt), taps};
}

// Seven picks that fill the tray without a triple, found on the game's own rules.
std::vector<int> losingPicks(const TileBoard& board) {
    std::vector<int> picks;
    std::function<bool(const TilePlay&)> search = [&](const TilePlay& play) {
        if (play.outcome() == TileOutcome::Lost) return true;
        for (int id : play.board().activeTiles()) {
            TilePlay next = play;
            if (next.pick(id).clear) continue;
            picks.push_back(id);
            if (search(next)) return true;
            picks.pop_back();
        }
        return false;
    };
    return search(TilePlay(board)) ? picks : std::vector<int>{};
}

std::string tapsFor(const DumpedBoard& dumped, const std::vector<int>& picks) {
    std::string script;
    for (int id : picks) {
        const testsupport::Point p = dumped.taps[static_cast<size_t>(id)];
        script += "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nframes 10\n";
    }
    return script;
}

bool played(const json& dump, const std::string& file) {
    for (const json& sound : dump["sounds"])
        if (sound["file"] == file) return true;
    return false;
}

// The texts on the three item badges ("tile_add.png").
std::vector<std::string> badges(const json& dump) {
    std::vector<std::string> texts;
    for (const json* badge : testsupport::findNodes(dump, "frame", "tile_add.png"))
        for (const json* label : testsupport::childrenOf(dump, (*badge)["id"].get<int>()))
            if ((*label)["text"].is_string()) texts.push_back((*label)["text"]);
    return texts;
}

class TilePlayScript : public ::testing::Test {
  protected:
    TilePlayScript() : runner_("--language en --seed 31") {}

    // The board of level 1 as the seed deals it, from a first run.
    std::optional<DumpedBoard> dealtBoard() {
        const auto run = runner_.run(temp_ / "deal", temp_ / "deal.txt",
                                     kOpening + "dump " + (temp_ / "deal.json").string() + "\n");
        EXPECT_EQ(run.status, 0) << run.err;
        const std::optional<TileGrid> grid = levelOneGrid();
        if (!grid) return std::nullopt;
        return readBoard(testsupport::readDump(temp_ / "deal.json"), *grid);
    }
    testsupport::RunResult play(const std::string& name, const std::string& steps) {
        return runner_.run(temp_ / name, temp_ / (name + ".txt"), kOpening + steps);
    }
    void keep(const std::string& shot) {
        const fs::path file = temp_ / shot;
        EXPECT_GT(fs::exists(file) ? fs::file_size(file) : 0, 1000u) << shot;
        // PLAYSHELF_SHOTS names a folder to keep the screenshots in, for a look at them.
        if (const char* folder = std::getenv("PLAYSHELF_SHOTS"); folder && fs::exists(file))
            fs::copy_file(file, fs::path(folder) / ("tile_play_" + shot),
                          fs::copy_options::overwrite_existing);
    }

    testsupport::ScriptRunner runner_;
    testsupport::TempFolder temp_{"tileplay"};
};

TEST_F(TilePlayScript, LevelOneIsWonByTapsFromTheDumpAndItsBestScoreIsStoredAtOnce) {
    const std::optional<DumpedBoard> dumped = dealtBoard();
    ASSERT_TRUE(dumped) << "the dump does not show level 1's board";
    const DealSolution solution = TileDealSolver().solve(dumped->board);
    ASSERT_EQ(solution.verdict, DealVerdict::Won);

    const std::string shots = "screenshot " + (temp_ / "board.png").string() + "\n";
    std::vector<int> firstHalf(solution.picks.begin(), solution.picks.begin() + 8);
    std::vector<int> rest(solution.picks.begin() + 8, solution.picks.end());
    const auto run = play("win", shots + tapsFor(*dumped, firstHalf) + "screenshot " +
                                     (temp_ / "tray.png").string() + "\n" + tapsFor(*dumped, rest) +
                                     "wait 1\ndump " + (temp_ / "won.json").string() +
                                     "\nscreenshot " + (temp_ / "won.png").string() + "\n");
    ASSERT_EQ(run.status, 0) << run.err;

    const json won = testsupport::readDump(temp_ / "won.json");
    EXPECT_EQ(won["screen"], "TileGame");
    EXPECT_TRUE(testsupport::findNodes(won, "type", "TileSprite").empty()) << "the board is empty";
    EXPECT_NE(testsupport::findNode(won, "type", "TileLayer"), nullptr) << "no won overlay";
    EXPECT_TRUE(played(won, "tile_win.mp3"));
    const json* scoreBox = testsupport::findNode(won, "frame", "tile_scoreBox.png");
    ASSERT_NE(scoreBox, nullptr);
    const std::vector<const json*> score =
        testsupport::childrenOf(won, (*scoreBox)["id"].get<int>());
    ASSERT_EQ(score.size(), 1u);
    // Quitting saves the model, but not these two: they reached the store when the level
    // was won.
    const int best = testsupport::storedInt(temp_ / "win", "tileBestKey0", 0);
    EXPECT_GE(best, 15 * static_cast<int>(solution.picks.size() / 3));
    EXPECT_EQ(std::to_string(best), (*score[0])["text"].get<std::string>());
    EXPECT_EQ(testsupport::storedInt(temp_ / "win", "tileLevelKey0", -1), 1);
    for (const char* shot : {"board.png", "tray.png", "won.png"}) keep(shot);
}

TEST_F(TilePlayScript, LevelOneIsLostBySevenTilesWithoutATriple) {
    const std::optional<DumpedBoard> dumped = dealtBoard();
    ASSERT_TRUE(dumped);
    const std::vector<int> picks = losingPicks(dumped->board);
    ASSERT_EQ(picks.size(), 7u);
    const auto run =
        play("lose", tapsFor(*dumped, picks) + "wait 1\ndump " + (temp_ / "lost.json").string() +
                         "\nscreenshot " + (temp_ / "lost.png").string() + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const json lost = testsupport::readDump(temp_ / "lost.json");
    EXPECT_NE(testsupport::findNode(lost, "type", "TileLayer"), nullptr) << "no lost overlay";
    EXPECT_TRUE(played(lost, "tile_lost.mp3"));
    // The seven stand in the tray's row, below the board.
    const json* box = testsupport::findNode(lost, "frame", "tile_box.png");
    ASSERT_NE(box, nullptr);
    const double trayY = testsupport::boxCentre(*box).y;
    int inTray = 0;
    for (const json* tile : testsupport::findNodes(lost, "type", "TileSprite"))
        inTray += std::abs((*tile)["y"].get<double>() - (trayY + 8)) < 1;
    EXPECT_EQ(inTray, 7);
    EXPECT_EQ(testsupport::storedInt(temp_ / "lose", "tileBestKey0", -1), -1);
    keep("lost.png");
}

TEST_F(TilePlayScript, RewardedAdsTopUpTheItemsAndOpenTheEighthSlot) {
    const auto run =
        play("reward", "dump " + (temp_ / "before.json").string() + "\nreward\nframes 2\ndump " +
                           (temp_ / "topped.json").string() +
                           "\ntapnode frame=tile_addItem_n.png\nframes 2\nreward\nframes 2\ndump " +
                           (temp_ / "slot.json").string() + "\nscreenshot " +
                           (temp_ / "slot.png").string() + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(badges(testsupport::readDump(temp_ / "before.json")),
              (std::vector<std::string>{"6", "6", "6"}));
    const json topped = testsupport::readDump(temp_ / "topped.json");
    EXPECT_EQ(badges(topped), (std::vector<std::string>{"7", "7", "7"}));
    const json* video = testsupport::findNode(topped, "frame", "tile_addItem_n.png");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ((*video)["visible"], true);

    const json slot = testsupport::readDump(temp_ / "slot.json");
    bool askedForAd = false;
    for (const json& call : slot["host"]) askedForAd |= call["method"] == "showRewarded";
    EXPECT_TRUE(askedForAd);
    EXPECT_EQ(badges(slot), (std::vector<std::string>{"7", "7", "7"}));
    video = testsupport::findNode(slot, "frame", "tile_addItem_n.png");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ((*video)["visible"], false) << "the eighth slot is open";
    // The counts were saved with the model when the run ended.
    EXPECT_EQ(testsupport::storedInt(temp_ / "reward", "tileHint", -1), 7);
    keep("slot.png");
}

}  // namespace
}  // namespace tile
