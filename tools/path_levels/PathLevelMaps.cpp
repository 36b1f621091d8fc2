/*
 * Drafts a board by drawing one path through the whole grid, cutting it into pieces and keeping
 * just the pieces' ends as the puzzle. The draw depends on scene, level and attempt alone, so the
 * plan can store a bare attempt number: the search tries attempts from 0 up, and the planned
 * puzzle is drafted again from the number found. A change to the seed, the pair targets or the
 * order of random draws therefore changes the maps behind the stored numbers. The fault check
 * judges a puzzle without relying on how it was drafted, and the last two functions carry a board
 * to and from a tile map.
 */
#include "tools/path_levels/PathLevelMaps.h"

#include <algorithm>
#include <array>

#include "data/PathLevels.h"
#include "games/path/rules/PathDraw.h"

namespace path {
namespace {

// A small generator of our own, so the maps do not depend on a library's distributions.
class SplitMix {
  public:
    explicit SplitMix(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Zero or less gives 0 without drawing, so the state does not move on.
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % std::uint64_t(n)); }

  private:
    std::uint64_t state_;
};

// A Hamiltonian path of the w x h grid: the row snake, then backbite moves, each of which
// joins an end to one of its grid neighbours on the path and reverses the part beyond it.
std::vector<int> randomHamiltonianPath(int w, int h, SplitMix& random) {
    std::vector<int> cells;
    // Odd rows run backwards so that neighbours in the list are neighbours on the grid: on a board
    // 3 wide the list starts 0 1 2 5 4 3.
    for (int y = 0; y < h; ++y)
        for (int k = 0; k < w; ++k) cells.push_back(y * w + (y % 2 == 0 ? k : w - 1 - k));
    const int n = w * h;
    // The inverse of `cells`: where on the path each cell stands. Every reversal must renumber the
    // part it moved, or a later move would cut the path at the wrong place.
    std::vector<int> place(static_cast<size_t>(n));
    auto renumber = [&](int from, int to) {
        for (int i = from; i < to; ++i) place[size_t(cells[size_t(i)])] = i;
    };
    renumber(0, n);
    const int moves = 20 * n;
    for (int m = 0; m < moves; ++m) {
        // The moves below change the back end only; turning the path round about half of the time
        // lets both ends wander.
        if (random.below(2) == 0) {
            std::reverse(cells.begin(), cells.end());
            renumber(0, n);
        }
        const int end = cells[size_t(n - 1)];
        const int x = end % w, y = end / w;
        const int d = random.below(4);
        const int nx = x + (d == 0) - (d == 1), ny = y + (d == 2) - (d == 3);
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const int at = place[size_t(ny * w + nx)];
        // This neighbour already comes just before the end, so the reversal would cover one cell
        // and change nothing.
        if (at == n - 2) continue;
        // On a 2 x 2 board with path 0 1 3 2, the end 2 picks neighbour 0 at place 0; reversing
        // the rest gives 0 2 3 1, still a path, with 1 as its new end.
        std::reverse(cells.begin() + at + 1, cells.end());
        renumber(at + 1, n);
    }
    return cells;
}

struct PairRange {
    int low;
    int high;
};

PairRange pairRangeFor(int cells) {
    if (cells <= 25) return {4, 5};
    if (cells <= 36) return {5, 6};
    if (cells <= 49) return {6, 7};
    if (cells <= 64) return {7, 8};
    if (cells <= 81) return {8, 10};
    if (cells <= 100) return {9, 11};
    if (cells <= 120) return {11, 12};
    if (cells <= 143) return {12, 14};
    return {13, 15};
}

// Compares columns and rows apart, because indices wrap: on a board 5 wide, cells 4 and 5 differ
// by one but give 4 + 1 = 5.
bool adjacent(int a, int b, int w) {
    return std::abs(a % w - b % w) + std::abs(a / w - b / w) == 1;
}

// A piece along one row or one column: its pair is joined at a glance.
bool straight(const std::vector<int>& piece, int w) {
    bool row = true, column = true;
    for (int cell : piece) {
        row = row && cell / w == piece.front() / w;
        column = column && cell % w == piece.front() % w;
    }
    return row || column;
}

}  // namespace

int pathPairTarget(int scene, int level) {
    const int cells = pathColumnsOf(scene) * pathRowsOf(scene, level);
    PairRange range = pairRangeFor(cells);
    if (scene >= 5 && scene < 10) range = {range.low - 1, range.low};
    // Splits the scene evenly over the range, both bounds included: with 8 to 10, the first third
    // of the levels gets 8 pairs, the second 9 and the last 10.
    const int pairs = range.low + level * (range.high - range.low + 1) / kPathSceneLevels;
    return std::clamp(pairs, 1, 15);
}

std::optional<PathPuzzle> draftPathPuzzle(int scene, int level, std::uint32_t attempt) {
    const int w = pathColumnsOf(scene), h = pathRowsOf(scene, level), n = w * h;
    const int pairs = pathPairTarget(scene, level);
    // The level fills the high half and the attempt the low half, so no two level and attempt
    // pairs share a seed; the constant only flips bits.
    SplitMix random((std::uint64_t(scene * kPathSceneLevels + level) << 32) ^ attempt ^
                    0x5061746846u);
    const std::vector<int> cells = randomHamiltonianPath(w, h, random);
    // Cut into `pairs` pieces of 3 to 101 cells: random lengths around the mean.
    std::vector<int> lengths(size_t(pairs), 3);
    // Hands out the cells left over one by one, so the lengths add up to n. With 25 cells and 4
    // pairs, 12 are set and 13 are dealt. The board must have at least 3 * pairs cells, or the cut
    // would run past its end.
    for (int left = n - 3 * pairs; left > 0; --left) lengths[size_t(random.below(pairs))] += 1;
    PathPuzzle puzzle;
    puzzle.map.columns = w;
    puzzle.map.rows = h;
    puzzle.map.ids.assign(size_t(n), 1);
    int at = 0;
    for (int k = 0; k < pairs; ++k) {
        const int length = lengths[size_t(k)];
        if (length > PathDraw::kMaxLinks + 1) return std::nullopt;
        std::vector<int> piece(cells.begin() + at, cells.begin() + at + length);
        at += length;
        // One bad piece drops the whole attempt; the search then goes on to the next number.
        if (adjacent(piece.front(), piece.back(), w) || straight(piece, w)) return std::nullopt;
        puzzle.map.ids[size_t(piece.front())] = 2 + k;
        puzzle.map.ids[size_t(piece.back())] = 2 + k;
        puzzle.witness.paths.push_back(std::move(piece));
    }
    return puzzle;
}

namespace {
// The accepted attempt of each level, found by `path_levels_gen --plan`.
constexpr std::uint32_t kPathPlan[kPathLevels] = {
#include "tools/path_levels/PathLevelPlan.inc"
};
}  // namespace

// Has no upper limit: it returns only once an attempt passes. It does not read the plan, so it can
// be used to make a new one.
std::uint32_t searchPathAttempt(int scene, int level) {
    for (std::uint32_t attempt = 0;; ++attempt) {
        std::optional<PathPuzzle> puzzle = draftPathPuzzle(scene, level, attempt);
        // The exact solver must find a solution quickly too: a level it struggles with is
        // not kept, so every map is proved twice and the full check stays cheap.
        if (puzzle && pathPuzzleFaults(*puzzle, scene, level).empty() &&
            solvePathMap(puzzle->map, nullptr, kPathSolverBudget) == PathSolveResult::Solved)
            return attempt;
    }
}

std::optional<PathPuzzle> plannedPathPuzzle(int scene, int level) {
    if (scene < 0 || scene >= kPathScenes || level < 0 || level >= kPathSceneLevels)
        return std::nullopt;
    return draftPathPuzzle(scene, level, kPathPlan[scene * kPathSceneLevels + level]);
}

// A wrong size or an id out of range returns at once, since the later steps index by them; other
// faults are gathered together.
std::vector<std::string> pathPuzzleFaults(const PathPuzzle& puzzle, int scene, int level) {
    std::vector<std::string> faults;
    const PathMap& map = puzzle.map;
    const int w = pathColumnsOf(scene), h = pathRowsOf(scene, level);
    if (map.columns != w || map.rows != h || map.ids.size() != size_t(w * h)) {
        faults.push_back("the board is not the level's size");
        return faults;
    }
    std::array<int, 17> count{};
    for (int id : map.ids) {
        if (id < 0 || id > 16) {
            faults.push_back("an id outside 0..16");
            return faults;
        }
        ++count[size_t(id)];
    }
    int pairs = 0;
    // Colours are the ids from 2 up; 0 is a hole and 1 an empty cell, so neither is counted as a
    // pair.
    for (int c = 2; c <= 16; ++c) {
        if (count[size_t(c)] != 0 && count[size_t(c)] != 2)
            faults.push_back("colour " + std::to_string(c) + " is not a pair");
        pairs += count[size_t(c)] == 2;
    }
    if (pairs < 1 || pairs > 15) faults.push_back("not 1 to 15 pairs");
    for (int i = 0; i < w * h; ++i)
        for (int j = i + 1; j < w * h; ++j)
            if (map.ids[size_t(i)] >= 2 && map.ids[size_t(i)] == map.ids[size_t(j)] &&
                adjacent(i, j, w))
                faults.push_back("a pair side by side");
    std::string fault;
    if (!isPathSolution(map, puzzle.witness, PathDraw::kMaxLinks, &fault))
        faults.push_back("the witness fails: " + fault);
    return faults;
}

tmx::TmxMap pathMapToTmx(const PathMap& map) {
    tmx::TmxMap tiled;
    tiled.width = map.columns;
    tiled.height = map.rows;
    tmx::TmxLayer& layer = tiled.addLayer("Layer");
    for (int y = 0; y < map.rows; ++y)
        for (int x = 0; x < map.columns; ++x)
            tiled.setId(layer, x, y, static_cast<std::uint32_t>(map.id(x, y)));
    return tiled;
}

// Accepts the shape that pathMapToTmx writes. `fault` tells why when a check here returns nothing.
std::optional<PathMap> pathMapFromTmx(const tmx::TmxMap& map, int scene, int level,
                                      std::string& fault) {
    const int w = pathColumnsOf(scene), h = pathRowsOf(scene, level);
    if (map.width != w || map.height != h) {
        fault = "the map is not exactly " + std::to_string(w) + " x " + std::to_string(h);
        return std::nullopt;
    }
    if (map.layers.size() != 1) {
        fault = "the map has not one layer";
        return std::nullopt;
    }
    const tmx::TmxLayer* layer = map.layer("Layer");
    if (!layer) {
        fault = "the map has no layer \"Layer\"";
        return std::nullopt;
    }
    const PathLayerData data{map.width, map.height, layer->ids};
    return readPathMap(&data, w, h, fault);
}

}  // namespace path
