/*
 * Builds a sudoku puzzle from a level and an attempt number, tests it against the level's rules
 * and carries it to and from a two-layer map. The random generator is seeded from those two
 * numbers alone, so the plan needs to store just one attempt per level and the puzzle can be drawn
 * again from it. Drafting promises a unique solution and a count of givens inside the band, but
 * not the rating; sdPuzzleFaults measures that, and it judges a puzzle read back from a map by the
 * same rules.
 */
#include "tools/sudoku_levels/SDLevelMaps.h"

#include <random>

#include "data/SudokuLevels.h"

namespace sudoku {
namespace {

// The included text is the initializer list, in level order. A list that is too short still
// compiles and leaves attempt 0 for the remaining levels.
constexpr std::uint32_t kPlan[kSDLevels] = {
#include "tools/sudoku_levels/SDLevelPlan.inc"
};

// A draw in [0, n) from the generator's raw output, the same on every library.
std::uint32_t below(std::mt19937& rng, std::uint32_t n) {
    // n must not be 0. The standard library's distributions may turn the same raw output into
    // different numbers on different libraries, which would change the puzzles behind the plan.
    return static_cast<std::uint32_t>(rng() % n);
}

template <typename T, size_t N>
void shuffle(std::array<T, N>& items, std::mt19937& rng) {
    // Uses exactly N - 1 draws, from the last place down. Changing their number or order shifts
    // the later draws of a draft and so gives other puzzles for the same attempts.
    for (size_t i = N - 1; i > 0; --i)
        std::swap(items[i], items[below(rng, static_cast<std::uint32_t>(i + 1))]);
}

// Fills the cells from `at` onwards by backtracking, with a fresh digit order on each entry. The
// cells from `at` on must be 0 at the call, because the test below looks at whole rows, columns
// and boxes, not just at the cells already filled.
bool fill(SDGrid& grid, int at, std::mt19937& rng) {
    if (at == 81) return true;
    std::array<std::uint8_t, 9> digits{1, 2, 3, 4, 5, 6, 7, 8, 9};
    shuffle(digits, rng);
    const int r = at / 9, c = at % 9;
    for (std::uint8_t d : digits) {
        bool free = true;
        for (int k = 0; k < 9 && free; ++k) {
            // Walks the nine cells of the box around (r, c). For r = 4, c = 7, k = 5 it is 27 + 6
            // + 9 + 2 = 44, which is row 4, column 8.
            const int box = 27 * (r / 3) + 3 * (c / 3) + 9 * (k / 3) + k % 3;
            free = grid[9 * r + k] != d && grid[9 * k + c] != d && grid[box] != d;
        }
        if (!free) continue;
        grid[at] = d;
        if (fill(grid, at + 1, rng)) return true;
        // A digit left behind here would block that digit for earlier cells when they try again.
        grid[at] = 0;
    }
    return false;
}

}  // namespace

// The bands adjoin without overlapping, so a count of givens fits one difficulty at most. Values
// other than 1 to 3 take the last band.
SDGivenBand sdGivenBand(int difficulty) {
    switch (difficulty) {
        case 1:
            return {36, 45};
        case 2:
            return {30, 35};
        case 3:
            return {26, 29};
        default:
            return {22, 25};
    }
}

std::optional<SDPuzzle> draftSDPuzzle(int level, std::uint32_t attempt) {
    // The unsigned sum wraps on overflow, which is well defined.
    std::mt19937 rng(0x5D0C0u + static_cast<std::uint32_t>(level) * 1000003u + attempt * 7919u);
    SDPuzzle puzzle;
    fill(puzzle.answer, 0, rng);
    const SDGivenBand band = sdGivenBand(kSDLevelType[level]);
    // For difficulty 2 the draw is below 6, so the target is 30 to 35.
    const int target = band.low + static_cast<int>(below(
                                      rng, static_cast<std::uint32_t>(band.high - band.low + 1)));
    std::array<int, 81> order{};
    for (int i = 0; i < 81; ++i) order[static_cast<size_t>(i)] = i;
    shuffle(order, rng);
    puzzle.problem = puzzle.answer;
    int givens = 81;
    // One pass is enough: a cell that had to stay can't be removed later either, since taking away
    // more givens never reduces the number of solutions.
    for (int at : order) {
        if (givens == target) break;
        const std::uint8_t kept = puzzle.problem[static_cast<size_t>(at)];
        puzzle.problem[static_cast<size_t>(at)] = 0;
        if (countSDSolutions(puzzle.problem, 2) == 1) {
            --givens;
        } else {
            puzzle.problem[static_cast<size_t>(at)] = kept;
        }
    }
    if (givens != target) return std::nullopt;
    return puzzle;
}

std::vector<std::string> sdPuzzleFaults(const SDPuzzle& puzzle, int level) {
    std::vector<std::string> faults;
    for (int at = 0; at < 81; ++at) {
        if (puzzle.problem[static_cast<size_t>(at)] > 9 ||
            puzzle.answer[static_cast<size_t>(at)] < 1 ||
            puzzle.answer[static_cast<size_t>(at)] > 9) {
            // Returns at once because isCompleteSDGrid shifts by the cell values, which must be
            // small by then.
            faults.push_back("an id out of range at cell " + std::to_string(at));
            return faults;
        }
    }
    if (!isCompleteSDGrid(puzzle.answer)) faults.push_back("the answer is not a complete grid");
    for (int at = 0; at < 81; ++at) {
        const std::uint8_t given = puzzle.problem[static_cast<size_t>(at)];
        if (given != 0 && given != puzzle.answer[static_cast<size_t>(at)]) {
            faults.push_back("a given differs from the answer at cell " + std::to_string(at));
            break;
        }
    }
    const int givens = countSDGivens(puzzle.problem);
    if (givens == 81) faults.push_back("no empty cell");
    SDGrid solution{};
    const int solutions = countSDSolutions(puzzle.problem, 2, &solution);
    if (solutions != 1) {
        faults.push_back(std::to_string(solutions) + " solutions");
    } else if (solution != puzzle.answer) {
        faults.push_back("the solution is not the answer");
    }
    const int difficulty = kSDLevelType[level];
    const SDGivenBand band = sdGivenBand(difficulty);
    if (givens < band.low || givens > band.high)
        faults.push_back(std::to_string(givens) + " givens for difficulty " +
                         std::to_string(difficulty));
    // The rating is defined for a puzzle with one solution, so it is left out otherwise.
    if (solutions == 1) {
        const int rating = rateSDPuzzle(puzzle.problem);
        if (rating != difficulty)
            faults.push_back("rated " + std::to_string(rating) + " for difficulty " +
                             std::to_string(difficulty));
    }
    return faults;
}

tmx::TmxMap sdPuzzleToTmx(const SDPuzzle& puzzle) {
    tmx::TmxMap map;
    map.width = 9;
    map.height = 9;
    // The map's size is set before this, as the loops write 81 ids without sizing the layers
    // themselves.
    tmx::TmxLayer& problem = map.addLayer("Problem");
    for (int at = 0; at < 81; ++at)
        problem.ids[static_cast<size_t>(at)] = puzzle.problem[static_cast<size_t>(at)];
    tmx::TmxLayer& answer = map.addLayer("Answer");
    for (int at = 0; at < 81; ++at)
        answer.ids[static_cast<size_t>(at)] = puzzle.answer[static_cast<size_t>(at)];
    return map;
}

std::optional<SDPuzzle> sdPuzzleFromTmx(const tmx::TmxMap& map, std::string& fault) {
    const tmx::TmxLayer* problem = map.layer("Problem");
    const tmx::TmxLayer* answer = map.layer("Answer");
    if (map.width != 9 || map.height != 9 || !problem || !answer) {
        fault = "not a 9 by 9 map with the layers Problem and Answer";
        return std::nullopt;
    }
    SDPuzzle puzzle;
    for (size_t at = 0; at < 81; ++at) {
        // Checked before narrowing to a byte, where 261 would turn into 5. Ids from 10 to 255 pass
        // here and are reported by sdPuzzleFaults.
        if (problem->ids[at] > 255 || answer->ids[at] > 255) {
            fault = "an id out of range";
            return std::nullopt;
        }
        puzzle.problem[at] = static_cast<std::uint8_t>(problem->ids[at]);
        puzzle.answer[at] = static_cast<std::uint8_t>(answer->ids[at]);
    }
    return puzzle;
}

std::uint32_t plannedSDAttempt(int level) {
    return kPlan[level];
}

std::optional<SDPuzzle> plannedSDPuzzle(int level) {
    return draftSDPuzzle(level, plannedSDAttempt(level));
}

}  // namespace sudoku
