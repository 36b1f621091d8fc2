#include "tools/dot_levels/DotLevelGenerator.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <sstream>

#include "games/dot/rules/DotBot.h"
#include "tools/dot_levels/GivenDotLevels.h"

namespace dot_levels {

using dot::DotLevelSpec;

namespace {

// Reads a printed board (top row first) into `board` (row 0 at the bottom).
void readBoard(const char* text, int rows, int cols,
               std::array<std::array<int, dot::kDotSide>, dot::kDotSide>& board, bool ice) {
    std::istringstream in(text);
    std::string token;
    int r = rows - 1;
    int c = 0;
    while (in >> token) {
        if (token == "/") {
            --r;
            c = 0;
            continue;
        }
        int v = 0;
        if (ice)
            v = token == "i" ? 1 : 0;
        else if (token == ".")
            v = 0;
        else if (token == "x")
            v = dot::kLayoutBlank;
        else if (token == "A")
            v = dot::kLayoutAnchor;
        else if (token == "F")
            v = dot::kLayoutFire;
        else if (token == "K")
            v = dot::kLayoutBlock;
        else
            v = std::stoi(token);
        if (r >= 0 && c < cols) board[r][c] = v;
        ++c;
    }
}

// A small deterministic stream for the templates.
struct Stream {
    std::uint64_t state;
    int below(int n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
    }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
};

int typeOf(const std::vector<int>& digits) {
    int type = 0;
    for (int k = 0; k < 6; ++k)
        type = type * 10 + (k < static_cast<int>(digits.size()) ? digits[k] : 0);
    return type;
}

void setTargets(DotLevelSpec& s, const std::vector<std::pair<int, int>>& targets) {
    s.count = static_cast<int>(targets.size());
    s.need = {};
    for (size_t i = 0; i < targets.size(); ++i)
        s.need[i] = targets[i].first * 1000 + targets[i].second;
}

// Colour targets: `n` distinct colours of the level, each `count` dots.
std::vector<std::pair<int, int>> colourTargets(Stream& rng, int colours, int n, int count) {
    std::vector<int> pool;
    for (int k = 1; k <= colours; ++k) pool.push_back(k);
    std::vector<std::pair<int, int>> targets;
    for (int i = 0; i < n && !pool.empty(); ++i) {
        const int at = rng.below(static_cast<int>(pool.size()));
        targets.emplace_back(pool[at], count + rng.between(-2, 2));
        pool.erase(pool.begin() + at);
    }
    return targets;
}

// Blanks in mirrored pairs, never in rows below `lowestRow`.
void addBlanks(Stream& rng, DotLevelSpec& s, int pairs, int lowestRow) {
    for (int i = 0; i < pairs; ++i) {
        const int r = rng.between(lowestRow, s.rows - 1);
        const int c = rng.between(0, (s.cols - 1) / 2);
        s.layout[r][c] = dot::kLayoutBlank;
        s.layout[r][s.cols - 1 - c] = dot::kLayoutBlank;
    }
}

DotLevelSpec templateLevel(int level) {
    Stream rng{kSeed * 1000003ull + static_cast<std::uint64_t>(level) * 7919ull};
    DotLevelSpec s;
    const DotLevelSpec given = parseGiven(level);
    // The hand-set rows stand; a layout they leave out is all random dots.
    if (given.rows != 0) return given;
    if (level < 10) {
        // Plain colours; blanks from level 4.
        static constexpr int kSizes[10][2] = {{4, 4}, {5, 5}, {5, 5}, {6, 5}, {6, 6},
                                              {6, 6}, {7, 6}, {7, 7}, {7, 7}, {8, 7}};
        s.rows = kSizes[level][0];
        s.cols = kSizes[level][1];
        const int colours = level < 3 ? 3 : (level < 7 ? 4 : 5);
        s.typeCount = colours;
        std::vector<int> digits;
        for (int k = 1; k <= colours; ++k) digits.push_back(k);
        s.type = typeOf(digits);
        s.moves = 30 - level;
        setTargets(s, colourTargets(rng, colours, 2 + level % 2, 14 + level));
        if (level >= 4) addBlanks(rng, s, 1 + level % 3, 1);
    } else if (level < 50) {
        // Anchors, brought down from the layout or the refill.
        const int step = level - 10;
        s.rows = std::min(5 + step / 8, 8);
        s.cols = std::min(4 + (step % 5), 8);
        const int colours = 3 + (step % 3 == 2 ? 1 : 0);
        std::vector<int> digits;
        for (int k = 1; k <= colours; ++k) digits.push_back(k);
        s.sink = 1 + step % 3;
        digits.push_back(6);
        s.typeCount = static_cast<int>(digits.size());
        s.type = typeOf(digits);
        s.moves = 35 - step / 5;
        std::vector<std::pair<int, int>> targets{{dot::kKindAnchor, 3 + step / 6}};
        if (step % 2 == 1) {
            auto more = colourTargets(rng, colours, 1 + step % 3, 20 + step / 3);
            targets.insert(targets.end(), more.begin(), more.end());
        }
        setTargets(s, targets);
        if (step % 4 == 3) s.layout[s.rows - 1][rng.below(s.cols)] = dot::kLayoutAnchor;
        if (step % 5 == 4 && s.rows >= 6) addBlanks(rng, s, 1, 3);
    } else if (level < 75) {
        // Ice, with anchors in some.
        const int step = level - 50;
        s.rows = std::min(5 + step / 6, 8);
        s.cols = std::min(5 + step % 3, 8);
        const int colours = 4;
        std::vector<int> digits{1, 2, 3, 4};
        const bool anchors = step % 4 == 2;
        if (anchors) {
            digits.push_back(6);
            s.sink = 1 + step % 2;
        }
        s.typeCount = static_cast<int>(digits.size());
        s.type = typeOf(digits);
        s.moves = 35 - step / 4;
        int iceCells = 0;
        const int wanted = std::min(4 + step, s.rows * s.cols / 2);
        while (iceCells < wanted) {
            const int r = rng.below(s.rows);
            const int c = rng.below(s.cols);
            if (s.ice[r][c] == 0) {
                s.ice[r][c] = 1;
                ++iceCells;
            }
        }
        std::vector<std::pair<int, int>> targets;
        if (anchors) targets.emplace_back(dot::kKindAnchor, 3);
        targets.emplace_back(dot::kKindIce, iceCells);
        if (step % 3 == 1) {
            auto more = colourTargets(rng, colours, 1, 25 + step / 2);
            targets.insert(targets.end(), more.begin(), more.end());
        }
        setTargets(s, targets);
    } else if (level < 100) {
        // Fire in the lower rows.
        const int step = level - 75;
        s.rows = std::min(6 + step / 8, 8);
        s.cols = std::min(5 + step % 3, 8);
        const int colours = 3 + step % 2;
        std::vector<int> digits;
        for (int k = 1; k <= colours; ++k) digits.push_back(k);
        s.typeCount = colours;
        s.type = typeOf(digits);
        s.moves = 35 - step / 5;
        const int fires = 2 + step / 5;
        for (int i = 0; i < fires; ++i)
            s.layout[rng.below(2)][rng.below(s.cols)] = dot::kLayoutFire;
        std::vector<std::pair<int, int>> targets =
            colourTargets(rng, colours, 2 + step % 2, 18 + step / 2);
        if (step % 5 == 3) {
            const int r = s.rows - 1;
            s.ice[r][0] = s.ice[r][s.cols - 1] = 1;
            targets.emplace_back(dot::kKindIce, 2);
        }
        setTargets(s, targets);
    } else {
        // Blocks, with fire or ice in some.
        const int step = level - 100;
        s.rows = std::min(6 + step / 8, 8);
        s.cols = std::min(5 + step % 3, 8);
        const int colours = 3 + step % 2;
        std::vector<int> digits;
        for (int k = 1; k <= colours; ++k) digits.push_back(k);
        s.typeCount = colours;
        s.type = typeOf(digits);
        s.moves = 35 - step / 5;
        const int blockRow = rng.between(1, 2);
        for (int c = 0; c < s.cols; ++c)
            if (c % 3 != step % 3) s.layout[blockRow][c] = dot::kLayoutBlock;
        std::vector<std::pair<int, int>> targets = colourTargets(rng, colours, 2, 18 + step / 2);
        if (step % 4 == 1) s.layout[0][rng.below(s.cols)] = dot::kLayoutFire;
        if (step % 4 == 3) {
            s.ice[s.rows - 1][1] = s.ice[s.rows - 1][s.cols - 2] = 1;
            targets.emplace_back(dot::kKindIce, 2);
        }
        setTargets(s, targets);
    }
    return s;
}

// Ice for a given level whose ice target has no given ice board: the first cells of a fixed
// walk over the board, as many as the target asks.
void iceForTarget(DotLevelSpec& s, int count) {
    Stream rng{kSeed + static_cast<std::uint64_t>(count)};
    int placed = 0;
    while (placed < count) {
        const int r = rng.below(s.rows);
        const int c = rng.below(s.cols);
        if (s.ice[r][c] == 0 && s.layout[r][c] == 0) {
            s.ice[r][c] = 1;
            ++placed;
        }
    }
}

}  // namespace

DotLevelSpec parseGiven(int level) {
    for (const GivenLevel& g : kGivenLevels) {
        if (g.level != level) continue;
        DotLevelSpec s;
        s.rows = g.rows;
        s.cols = g.cols;
        s.moves = g.moves;
        s.type = g.type;
        s.typeCount = g.typeCount;
        s.sink = g.sink;
        s.need = g.need;
        s.count = static_cast<int>(
            std::count_if(g.need.begin(), g.need.end(), [](int n) { return n != 0; }));
        if (g.layout) readBoard(g.layout, g.rows, g.cols, s.layout, false);
        if (g.ice) readBoard(g.ice, g.rows, g.cols, s.ice, true);
        return s;
    }
    return {};
}

namespace {

bool isGiven(int level) {
    for (const GivenLevel& g : kGivenLevels)
        if (g.level == level) return true;
    return false;
}

bool layoutGiven(int level) {
    for (const GivenLevel& g : kGivenLevels)
        if (g.level == level) return g.layout != nullptr;
    return false;
}

}  // namespace

std::vector<DotLevelSpec> generateLevels() {
    std::vector<DotLevelSpec> levels;
    for (int level = 0; level < dot::kDotLevels; ++level) {
        DotLevelSpec s = templateLevel(level);
        if (isGiven(level) && !layoutGiven(level)) {
            // Level 65's ice target needs its ice cells.
            for (const dot::DotTarget& t : s.targets())
                if (t.kind == dot::kKindIce) iceForTarget(s, t.count);
        }
        const std::uint64_t seed = kSeed + static_cast<std::uint64_t>(level) * 1000;
        if (!isGiven(level)) {
            // Ease the level until the bot wins most games: more moves, then smaller targets.
            for (int round = 0; round < 40; ++round) {
                if (dot::dotLevelFaults(s).empty() &&
                    dot::DotBot::winsOf(s, seed, kTries, dot::DotBot::itemsOn(level)) >=
                        kNeededWins)
                    break;
                if (s.moves < 50) {
                    s.moves = std::min(s.moves + 3, 50);
                    continue;
                }
                for (int i = 0; i < s.count; ++i) {
                    const dot::DotTarget t = dot::decodeNeed(s.need[i]);
                    if (t.kind != dot::kKindIce && t.count > 2)
                        s.need[i] -= std::max(1, t.count / 5);
                }
            }
        }
        const auto faults = dot::dotLevelFaults(s);
        for (const std::string& f : faults) std::cerr << "level " << level << ": " << f << "\n";
        levels.push_back(s);
    }
    return levels;
}

namespace {

void writeTable(std::ostringstream& out, const char* name, const std::vector<DotLevelSpec>& levels,
                int DotLevelSpec::*field) {
    out << "inline constexpr std::int32_t " << name << "[500] = {\n";
    for (int row = 0; row < dot::kDotTableSize; row += 20) {
        out << "    ";
        for (int l = row; l < row + 20; ++l)
            out << (l < static_cast<int>(levels.size()) ? levels[l].*field : 0) << ", ";
        out << " // " << row << "\n";
    }
    out << "};\n\n";
}

void writeNeed(std::ostringstream& out, int index, const std::vector<DotLevelSpec>& levels) {
    out << "inline constexpr std::int32_t kNeed" << index + 1 << "[500] = {\n";
    for (int row = 0; row < dot::kDotTableSize; row += 20) {
        out << "    ";
        for (int l = row; l < row + 20; ++l)
            out << (l < static_cast<int>(levels.size()) ? levels[l].need[index] : 0) << ", ";
        out << " // " << row << "\n";
    }
    out << "};\n\n";
}

void writeBoards(std::ostringstream& out, const char* name, const std::vector<DotLevelSpec>& levels,
                 bool ice) {
    out << "// [level][row][col], row 0 the bottom row; levels from " << levels.size()
        << " on are all 0.\n";
    out << "inline constexpr std::int32_t " << name << "[500][8][8] = {\n";
    for (size_t l = 0; l < levels.size(); ++l) {
        out << "    {  // " << l << "\n";
        for (int r = 0; r < dot::kDotSide; ++r) {
            out << "        {";
            for (int c = 0; c < dot::kDotSide; ++c)
                out << (ice ? levels[l].ice[r][c] : levels[l].layout[r][c])
                    << (c + 1 < dot::kDotSide ? ", " : "");
            out << "},\n";
        }
        out << "    },\n";
    }
    out << "};\n\n";
}

}  // namespace

std::string levelHeader(const std::vector<DotLevelSpec>& levels) {
    std::ostringstream out;
    out << "#pragma once\n"
           "// GENERATED by tools/dot_levels with seed "
        << kSeed
        << "; do not edit by hand.\n"
           "// Regenerate:\n"
           "//   cmake --build build --target dot_levels\n"
           "//   build/tools/dot_levels/dot_levels data/DotLevels.h\n"
           "//\n"
           "// The dot-linking level tables: per level its board size, moves, piece types (six\n"
           "// digits), anchor limit, target count and targets (kind * 1000 + count), and its\n"
           "// layout and ice boards. Levels 0 .. 124 hold data, the rest are 0.\n\n"
           "#include <cstdint>\n\nnamespace dot {\n\n// clang-format off\n";
    writeTable(out, "kDotRow", levels, &DotLevelSpec::rows);
    writeTable(out, "kDotCol", levels, &DotLevelSpec::cols);
    writeTable(out, "kDotMove", levels, &DotLevelSpec::moves);
    writeTable(out, "kDotTypeCount", levels, &DotLevelSpec::typeCount);
    writeTable(out, "kDotType", levels, &DotLevelSpec::type);
    writeTable(out, "kDotSink", levels, &DotLevelSpec::sink);
    writeTable(out, "kCount", levels, &DotLevelSpec::count);
    for (int i = 0; i < 5; ++i) writeNeed(out, i, levels);
    writeBoards(out, "kDotLevel", levels, false);
    writeBoards(out, "kDotIce", levels, true);
    out << "// clang-format on\n\n}  // namespace dot\n";
    return out.str();
}

}  // namespace dot_levels
