// The dot-linking game played by the real program, headless under a script, on one data
// folder: open it from the game list, read the board from a dump, link the dots the level
// checker's bot picks for that board as one finger's drag, and run again with one more link
// until the result window shows; the stored stars and level in play have moved on. The same
// seed makes every run replay the links before it exactly.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "games/dot/rules/DotBot.h"
#include "games/dot/rules/DotLevel.h"
#include "tests/support/Dump.h"
#include "tests/support/ProgramRun.h"

namespace dot {
namespace {

namespace fs = std::filesystem;
using testsupport::json;

// The game list and the dot-linking button (tag 6): a first visit shows the guide, whose
// "next" comes back once each step has been shown; its last step opens level 1.
const std::string kToGuide =
    "frames 2\n"
    "tapnode type=ImageButton tag=6\n"
    "frames 30\n";
const std::string kOpening = kToGuide +
                             "tapnode type=ImageButton name=next\nwait 1.6\n"
                             "tapnode type=ImageButton name=next\nwait 1.6\n"
                             "tapnode type=ImageButton name=next\nwait 1.6\n"
                             "tapnode type=ImageButton name=next\nwait 2.3\n";

struct DumpedBoard {
    DotLevelSpec spec;  // the board as a layout of fixed pieces
    std::map<std::pair<int, int>, std::pair<int, int>> centres;  // (row, col) -> (x, y)
};

// The pieces and blanks the play screen holds, by their places.
std::optional<DumpedBoard> readBoard(const json& dump, int level) {
    if (!dump.contains("nodes") || dump["screen"] != "DotGame") return std::nullopt;
    int screen = -1;
    for (const json& node : dump["nodes"])
        if (node["type"] == "DotGame") screen = node["id"];
    std::set<int> xs;
    std::set<int> ys;
    std::vector<std::tuple<int, int, int>> cells;  // x, y, code
    for (const json& node : dump["nodes"]) {
        if (node["parent"] != screen || node["type"] != "Sprite" || !node["frame"].is_string())
            continue;
        const std::string frame = node["frame"];
        const int tag = node["tag"];
        int code = 0;
        if (frame == "dot_white.png")
            code = kLayoutBlank;
        else if (frame == "dot.png" || frame == "dot_machine3.png" || frame == "dot_machine4.png")
            code = tag;
        else
            continue;
        const int x = static_cast<int>(std::lround(node["x"].get<double>()));
        const int y = static_cast<int>(std::lround(node["y"].get<double>()));
        xs.insert(x);
        ys.insert(y);
        cells.emplace_back(x, y, code);
    }
    if (xs.empty()) return std::nullopt;
    DumpedBoard board;
    board.spec = dotLevelSpec(level);
    board.spec.layout = {};
    board.spec.ice = {};
    const std::vector<int> columns(xs.begin(), xs.end());
    const std::vector<int> rows(ys.begin(), ys.end());
    for (const auto& [x, y, code] : cells) {
        const int c =
            static_cast<int>(std::find(columns.begin(), columns.end(), x) - columns.begin());
        const int r = static_cast<int>(std::find(rows.begin(), rows.end(), y) - rows.begin());
        board.spec.layout[r][c] = code;
        board.centres[{r, c}] = {x, y};
    }
    return board;
}

// The bot's link for the dumped board as one drag.
std::string linkScript(const DumpedBoard& board) {
    DotPlay play;
    play.start(board.spec, [] { return 0u; });
    const DotPath path = DotBot::choose(play);
    std::string script;
    for (size_t i = 0; i < path.cells().size(); ++i) {
        const auto& [x, y] = board.centres.at({path.cells()[i].row, path.cells()[i].col});
        script += (i == 0 ? "down " : "move ") + std::to_string(x) + " " + std::to_string(y) +
                  "\nframes 2\n";
        if (i + 1 == path.cells().size())
            script += "up " + std::to_string(x) + " " + std::to_string(y) + "\nwait 1.2\n";
    }
    return script;
}

// Any two neighbouring dots of one colour as one drag (too little to win a level).
std::string pairScript(const DumpedBoard& board) {
    DotPlay play;
    play.start(board.spec, [] { return 0u; });
    const DotBoard& b = play.board();
    for (int r = 0; r < b.rows(); ++r)
        for (int c = 0; c < b.cols(); ++c)
            for (const DotCell next : {DotCell{r, c + 1}, DotCell{r + 1, c}}) {
                if (!b.linkable({r, c}, next)) continue;
                const auto& [x0, y0] = board.centres.at({r, c});
                const auto& [x1, y1] = board.centres.at({next.row, next.col});
                return "down " + std::to_string(x0) + " " + std::to_string(y0) +
                       "\nframes 2\nmove " + std::to_string(x1) + " " + std::to_string(y1) +
                       "\nframes 2\nup " + std::to_string(x1) + " " + std::to_string(y1) +
                       "\nwait 1.2\n";
            }
    return "";
}

bool hasNode(const json& dump, const std::string& type) {
    return testsupport::findNode(dump, "type", type) != nullptr;
}

TEST(DotScriptedRun, TheFirstLevelIsWonByLinksComputedFromTheDumps) {
    const testsupport::ScriptRunner program("--language en --seed 11");
    testsupport::TempFolder temp("dot");
    const fs::path data = temp / "data";
    // The guide comes first.
    fs::create_directories(data);
    const auto guide = program.run(
        data, temp / "guide.txt", kToGuide + "dump " + (temp / "guide.json").string() + "\nquit\n");
    ASSERT_EQ(guide.status, 0) << guide.err;
    EXPECT_EQ(testsupport::readDump(temp / "guide.json")["screen"], "DotGuide");
    std::string links;
    bool won = false;
    for (int turn = 0; turn < 25 && !won; ++turn) {
        fs::remove_all(data);
        fs::create_directories(data);
        const fs::path dumpFile = temp / ("turn" + std::to_string(turn) + ".json");
        const auto run = program.run(data, temp / "turn.txt",
                                     kOpening + links + "dump " + dumpFile.string() + "\nquit\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const json dump = testsupport::readDump(dumpFile);
        if (hasNode(dump, "DotWindow")) {
            won = true;
            break;
        }
        const auto board = readBoard(dump, 0);
        ASSERT_TRUE(board) << "turn " << turn;
        links += linkScript(*board);
    }
    ASSERT_TRUE(won);
    // The last run saw the window; look at it and find the result stored.
    fs::remove_all(data);
    fs::create_directories(data);
    const auto last = program.run(
        data, temp / "won.txt",
        kOpening + links + "wait 3\nscreenshot " + (temp / "won.png").string() + "\nquit\n");
    ASSERT_EQ(last.status, 0) << last.err;
    EXPECT_GT(fs::file_size(temp / "won.png"), 1000u);
    EXPECT_EQ(testsupport::storedInt(data, "dotCurrLevel", -1), 1);
    EXPECT_EQ(testsupport::storedInt(data, "dotLevel", -1), 1);
    EXPECT_GE(testsupport::storedInt(data, "dotStar0", 0), 1);
    EXPECT_EQ(testsupport::storedInt(data, "isDotGuide", -1), 0);
    if (const char* keep = std::getenv("DOT_KEEP_PICTURES"))
        fs::copy_file(temp / "won.png", fs::path(keep) / "won.png",
                      fs::copy_options::overwrite_existing);
}

TEST(DotScriptedRun, TheSettingsPanelOpensFromTheGameAndFromTheLevelList) {
    const testsupport::ScriptRunner program("--language en --seed 5");
    testsupport::TempFolder temp("dot");
    const fs::path data = temp / "data";
    fs::create_directories(data);
    const fs::path fromGame = temp / "game.json";
    const fs::path fromList = temp / "list.json";
    const auto run = program.run(
        data, temp / "panel.txt",
        kOpening + "tapnode type=ImageButton name=dot_set\nwait 0.8\ndump " + fromGame.string() +
            "\nscreenshot " + (temp / "game.png").string() +
            "\ntapnode type=ImageButton tag=2\nwait 0.5\n"
            "tapnode type=ImageButton name=dot_set\nwait 0.8\ndump " +
            fromList.string() + "\nscreenshot " + (temp / "list.png").string() + "\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const json game = testsupport::readDump(fromGame);
    EXPECT_EQ(game["screen"], "DotGame");
    EXPECT_TRUE(hasNode(game, "DotSet"));
    const json list = testsupport::readDump(fromList);
    EXPECT_EQ(list["screen"], "DotMenu");
    EXPECT_TRUE(hasNode(list, "DotSet"));
    // From the list only the switches are offered: no replay or back.
    EXPECT_EQ(testsupport::findNode(list, json{{"type", "ImageButton"}, {"tag", 2}}), nullptr);
    if (const char* keep = std::getenv("DOT_KEEP_PICTURES"))
        for (const char* shot : {"game.png", "list.png"})
            fs::copy_file(temp / shot, fs::path(keep) / shot, fs::copy_options::overwrite_existing);
}

TEST(DotScriptedRun, ALostLevelOffersTenMoreMovesForARewardedAdInChinese) {
    const testsupport::ScriptRunner program("--language zh --seed 3");
    testsupport::TempFolder temp("dot");
    const fs::path data = temp / "data";
    std::string links;
    bool lost = false;
    for (int turn = 0; turn < 25 && !lost; ++turn) {
        fs::remove_all(data);
        fs::create_directories(data);
        const fs::path dumpFile = temp / ("turn" + std::to_string(turn) + ".json");
        const auto run =
            program.run(data, temp / "turn.txt",
                        kOpening + links + "wait 3\ndump " + dumpFile.string() + "\nquit\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const json dump = testsupport::readDump(dumpFile);
        if (testsupport::findNode(dump, "name", "OverWindow")) {
            lost = true;
            break;
        }
        const auto board = readBoard(dump, 0);
        ASSERT_TRUE(board) << "turn " << turn;
        links += pairScript(*board);
    }
    ASSERT_TRUE(lost);
    fs::remove_all(data);
    fs::create_directories(data);
    const fs::path after = temp / "continued.json";
    const auto last = program.run(
        data, temp / "over.txt",
        kOpening + links + "wait 3\nscreenshot " + (temp / "over.png").string() +
            "\ntapnode type=ImageButton tag=4\n"
            "frames 2\nreward\nframes 30\nscreenshot " +
            (temp / "continued.png").string() + "\ndump " + after.string() + "\nquit\n");
    ASSERT_EQ(last.status, 0) << last.err;
    const json continued = testsupport::readDump(after);
    EXPECT_EQ(testsupport::findNode(continued, "name", "OverWindow"), nullptr);
    EXPECT_NE(testsupport::findNode(continued, "text", "10"), nullptr);
    if (const char* keep = std::getenv("DOT_KEEP_PICTURES"))
        for (const char* shot : {"over.png", "continued.png"})
            fs::copy_file(temp / shot, fs::path(keep) / shot, fs::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace dot
