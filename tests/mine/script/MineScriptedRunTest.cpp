// Mine sweeping played by the real program, headless under a script: open a beginner board
// from the game list, tap its middle and read what is open from a dump; a deduction solver
// picks the cells that must be safe (guessing only when nothing is certain), and the next
// run repeats the taps so far plus the new ones, until every free cell is open; long presses
// then flag the mines, the board is won and its time is in the settings store. A board that
// is lost on the way is left for the next one, built at another second of the clock.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/Dump.h"
#include "tests/support/ProgramRun.h"

namespace mine {
namespace {

namespace fs = std::filesystem;
using testsupport::json;

const testsupport::ScriptRunner kProgram("--language en --seed 3");

constexpr int kUnknown = -1;
constexpr double kCell = 96;

// The board as a dump shows it: per cell (index row × cols + col, row 0 at the bottom) its
// count once open, or unknown; and where to tap it.
struct SeenBoard {
    int rows = 0;
    int cols = 0;
    std::vector<int> counts;
    std::vector<testsupport::Point> centres;
    bool lost = false;
    bool won = false;

    std::vector<int> neighbours(int i) const {
        std::vector<int> out;
        const int r = i / cols, c = i % cols;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                if ((dr || dc) && r + dr >= 0 && r + dr < rows && c + dc >= 0 && c + dc < cols)
                    out.push_back((r + dr) * cols + c + dc);
        return out;
    }
};

std::optional<SeenBoard> readBoard(const json& dump) {
    if (!dump.is_object() || !dump.contains("nodes")) return std::nullopt;
    const auto cells = testsupport::findNodes(dump, "type", "MineCell");
    if (cells.empty()) return std::nullopt;
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const json* cell : cells) {
        const auto p = testsupport::boxCentre(*cell);
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    SeenBoard board;
    board.cols = int(std::lround((maxX - minX) / kCell)) + 1;
    board.rows = int(std::lround((maxY - minY) / kCell)) + 1;
    board.counts.assign(size_t(board.rows * board.cols), kUnknown);
    board.centres.resize(board.counts.size());
    for (const json* cell : cells) {
        const auto p = testsupport::boxCentre(*cell);
        const int i = int(std::lround((p.y - minY) / kCell)) * board.cols +
                      int(std::lround((p.x - minX) / kCell));
        board.centres.at(size_t(i)) = p;
        if ((*cell)["frame"] != "cell_digital.png") continue;
        int count = 0;
        for (const json* child : testsupport::childrenOf(dump, (*cell)["id"].get<int>()))
            if (child->value("type", "") == "CharMapLabel") {
                const std::string text = child->value("text", "");
                if (!text.empty()) count = std::stoi(text);
            }
        board.counts[size_t(i)] = count;
    }
    if (const json* over = testsupport::findNode(dump, "type", "MineOver")) {
        (void)over;
        board.lost = testsupport::findNode(dump, "text", "Boom!") != nullptr;
        board.won = testsupport::findNode(dump, "text", "You Win!") != nullptr;
    }
    return board;
}

// What the open counts prove: cells that must be free and cells that must hold a mine, by
// the single-count rules and the subset rule between two counts, repeated until nothing new.
struct Deduction {
    std::set<int> safe;
    std::set<int> mines;
};

Deduction deduce(const SeenBoard& board) {
    Deduction d;
    bool changed = true;
    while (changed) {
        changed = false;
        // Per open count: its unknown neighbours not yet decided and the mines still owed.
        struct Constraint {
            std::set<int> cells;
            int owed;
        };
        std::vector<Constraint> constraints;
        for (int i = 0; i < int(board.counts.size()); ++i) {
            if (board.counts[size_t(i)] <= 0) continue;
            Constraint k{{}, board.counts[size_t(i)]};
            for (int n : board.neighbours(i)) {
                if (board.counts[size_t(n)] != kUnknown || d.safe.count(n)) continue;
                if (d.mines.count(n))
                    --k.owed;
                else
                    k.cells.insert(n);
            }
            if (!k.cells.empty()) constraints.push_back(k);
        }
        auto mark = [&](const std::set<int>& cells, bool mine) {
            for (int n : cells) changed |= (mine ? d.mines : d.safe).insert(n).second;
        };
        for (const Constraint& k : constraints) {
            if (k.owed == 0) mark(k.cells, false);
            if (k.owed == int(k.cells.size())) mark(k.cells, true);
        }
        for (const Constraint& a : constraints)
            for (const Constraint& b : constraints) {
                if (&a == &b || a.cells.size() >= b.cells.size()) continue;
                if (!std::includes(b.cells.begin(), b.cells.end(), a.cells.begin(), a.cells.end()))
                    continue;
                std::set<int> rest;
                std::set_difference(b.cells.begin(), b.cells.end(), a.cells.begin(), a.cells.end(),
                                    std::inserter(rest, rest.end()));
                const int owed = b.owed - a.owed;
                if (owed == 0) mark(rest, false);
                if (owed == int(rest.size())) mark(rest, true);
            }
    }
    return d;
}

// A guess when nothing is certain: the unknown cell with the lowest estimate of a mine, the
// highest share any count around it still owes, or the board's share away from the counts.
int guess(const SeenBoard& board, const Deduction& d, int mines) {
    int unknown = 0;
    for (int i = 0; i < int(board.counts.size()); ++i)
        unknown += board.counts[size_t(i)] == kUnknown && !d.mines.count(i);
    const double density = unknown ? double(mines - int(d.mines.size())) / unknown : 1;
    int best = -1;
    double bestRisk = 2;
    for (int i = 0; i < int(board.counts.size()); ++i) {
        if (board.counts[size_t(i)] != kUnknown || d.mines.count(i)) continue;
        double risk = -1;
        for (int n : board.neighbours(i)) {
            if (board.counts[size_t(n)] <= 0) continue;
            int owed = board.counts[size_t(n)], open = 0;
            for (int m : board.neighbours(n)) {
                if (board.counts[size_t(m)] != kUnknown) continue;
                if (d.mines.count(m))
                    --owed;
                else
                    ++open;
            }
            if (open) risk = std::max(risk, double(owed) / open);
        }
        if (risk < 0) risk = density;
        if (risk < bestRisk) bestRisk = risk, best = i;
    }
    return best;
}

std::string tapAt(const testsupport::Point& p) {
    char line[64];
    std::snprintf(line, sizeof line, "tap %.1f %.1f\nframes 2\n", p.x, p.y);
    return line;
}

std::string longPressAt(const testsupport::Point& p) {
    char line[96];
    std::snprintf(line, sizeof line, "down %.1f %.1f\nwait 0.6\nup %.1f %.1f\nframes 2\n", p.x, p.y,
                  p.x, p.y);
    return line;
}

// One board, built `delay` seconds into the run: played by deduction to its end.
struct Attempt {
    bool won = false;
    int runs = 0;
    std::string lastScript;
};

Attempt playBoard(const testsupport::TempFolder& temp, const fs::path& data, int delay) {
    Attempt attempt;
    const std::string opening =
        "frames 2\nwait " + std::to_string(delay) + "\ntapnode type=ImageButton tag=9\nframes 2\n";
    const fs::path dumpFile = temp / "board.json";
    std::string taps;
    for (int round = 0; round < 60; ++round) {
        const std::string script = opening + taps + "dump " + dumpFile.string() + "\nquit\n";
        fs::remove_all(data);
        fs::create_directories(data);
        const auto run = kProgram.run(data, temp / "play.txt", script);
        ++attempt.runs;
        attempt.lastScript = script;
        EXPECT_EQ(run.status, 0) << run.err;
        const auto board = readBoard(testsupport::readDump(dumpFile));
        if (run.status != 0 || !board) return attempt;
        if (board->lost) return attempt;
        const int mines = 10;
        if (round == 0) {
            EXPECT_EQ(board->rows, 9);
            EXPECT_EQ(board->cols, 9);
            taps = tapAt(board->centres[size_t(4 * board->cols + 4)]) + "wait 1\n";
            continue;
        }
        const Deduction d = deduce(*board);
        int unknown = 0;
        for (int count : board->counts) unknown += count == kUnknown;
        if (unknown == mines) {
            // Every free cell is open: flag the mines and win.
            std::string flags;
            for (int i = 0; i < int(board->counts.size()); ++i)
                if (board->counts[size_t(i)] == kUnknown)
                    flags += longPressAt(board->centres[size_t(i)]);
            const std::string final = opening + taps + flags + "dump " + dumpFile.string() +
                                      "\nscreenshot " + (temp / "won.png").string() + "\nquit\n";
            fs::remove_all(data);
            fs::create_directories(data);
            const auto last = kProgram.run(data, temp / "win.txt", final);
            ++attempt.runs;
            attempt.lastScript = final;
            EXPECT_EQ(last.status, 0) << last.err;
            const auto end = readBoard(testsupport::readDump(dumpFile));
            attempt.won = end && end->won;
            return attempt;
        }
        std::string more;
        for (int i : d.safe) more += tapAt(board->centres[size_t(i)]);
        if (more.empty()) {
            const int pick = guess(*board, d, mines);
            if (pick < 0) return attempt;
            more = tapAt(board->centres[size_t(pick)]);
        }
        taps += more;
    }
    return attempt;
}

TEST(MineScriptedRun, ABeginnerBoardIsWonByDeducedTapsAndItsTimeIsStored) {
    testsupport::TempFolder temp("mine");
    const fs::path data = temp / "data";
    bool won = false;
    int tried = 0;
    for (int delay : {0, 5, 9, 14, 20, 27, 33, 41}) {
        ++tried;
        const Attempt attempt = playBoard(temp, data, delay);
        if (!attempt.won) continue;
        won = true;
        // The best time of the beginner board, written at once, is at least the second the
        // script waited after the first tap; the clock counted the long presses too.
        const int best = testsupport::storedInt(data, "mineBestKey0", -1);
        EXPECT_GE(best, 1) << attempt.lastScript;
        EXPECT_LT(best, 120);
        EXPECT_GT(fs::file_size(temp / "won.png"), 1000u);
        break;
    }
    EXPECT_TRUE(won) << "no board won in " << tried << " tries";
}

}  // namespace
}  // namespace mine
