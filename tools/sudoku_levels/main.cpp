// sudoku_levels_gen: the sudoku game's level maps.
//   --out DIR       writes sd1.tmx .. sd200.tmx from the committed plan (the build)
//   --search FILE   finds, level by level, the first attempt whose puzzle keeps every rule and
//                   writes the plan source FILE [--threads T]
//   --check DIR     re-validates the map files of DIR, one line per map
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "data/SudokuLevels.h"
#include "games/sudoku/rules/SDMap.h"
#include "tools/sudoku_levels/SDLevelMaps.h"

namespace {

using namespace sudoku;

// Writes each level's map from its planned attempt, checking the puzzle again first. A faulty
// level is reported and not saved, but the loop goes on, so one run shows the faults of all
// levels.
int writeMaps(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    int failed = 0;
    std::set<SDGrid> seen;
    for (int level = 0; level < kSDLevels; ++level) {
        const std::string name = sdMapFileName(level);
        const std::optional<SDPuzzle> puzzle = plannedSDPuzzle(level);
        std::vector<std::string> faults;
        if (!puzzle) {
            faults.push_back("the planned attempt gives no puzzle");
        } else {
            faults = sdPuzzleFaults(*puzzle, level);
            // Compares the givens over all levels so far; the later of two equal puzzles gets the
            // fault.
            if (!seen.insert(puzzle->problem).second) faults.push_back("a puzzle used twice");
        }
        std::string fault;
        // An empty fault list implies that the puzzle exists, so the order of this condition
        // guards the dereference as well as the save.
        if (faults.empty() && !tmx::saveTmx(sdPuzzleToTmx(*puzzle), dir + "/" + name, fault))
            faults.push_back(fault);
        for (const std::string& f : faults) std::cerr << name << ": " << f << "\n";
        failed += !faults.empty();
    }
    return failed == 0 ? 0 : 1;
}

// The threads share out levels, not attempts. Each level is searched in order from attempt 0 by
// one thread, so the plan comes out the same for any number of threads.
int search(const std::string& file, int threads) {
    std::vector<std::uint32_t> found(kSDLevels, 0);
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            // The atomic increment hands each level to a single worker.
            for (int level = next++; level < kSDLevels; level = next++) {
                for (std::uint32_t attempt = 0;; ++attempt) {
                    const std::optional<SDPuzzle> puzzle = draftSDPuzzle(level, attempt);
                    if (puzzle && sdPuzzleFaults(*puzzle, level).empty()) {
                        // Workers write to different elements of a vector that is already at full
                        // size, so no lock is needed.
                        found[static_cast<size_t>(level)] = attempt;
                        break;
                    }
                }
            }
        });
    }
    // Must come before the results are read below.
    for (std::thread& worker : workers) worker.join();
    std::ofstream out(file);
    out << "// The accepted attempt of each sudoku level, written by sudoku_levels_gen --search.\n";
    // No comma follows the last number; the list is included between the braces of an array
    // initializer.
    for (int level = 0; level < kSDLevels; ++level)
        out << found[static_cast<size_t>(level)] << (level + 1 < kSDLevels ? ",\n" : "\n");
    return out ? 0 : 1;
}

int check(const std::string& dir) {
    int failed = 0;
    for (int level = 0; level < kSDLevels; ++level) {
        const std::string name = sdMapFileName(level);
        std::string fault;
        std::vector<std::string> faults;
        const auto map = tmx::loadTmx(dir + "/" + name, fault);
        // `fault` holds the text of whichever step failed, loading or converting.
        const auto puzzle = map ? sdPuzzleFromTmx(*map, fault) : std::nullopt;
        if (!puzzle) {
            faults.push_back(fault);
        } else {
            faults = sdPuzzleFaults(*puzzle, level);
        }
        std::cout << name << ": difficulty " << kSDLevelType[level];
        if (puzzle) std::cout << ", " << countSDGivens(puzzle->problem) << " givens";
        // Only the first fault is printed, to keep to one line per map.
        std::cout << (faults.empty() ? ", sound" : ", " + faults.front()) << "\n";
        failed += !faults.empty();
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode, path;
    int threads = 4;
    // Arguments are read in pairs. If several modes are given the last one wins, and a final
    // argument without a partner is passed over.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--threads")) {
            // std::atoi gives 0 for text that is not a number, which becomes one thread; with
            // none, no level would be searched.
            threads = std::max(1, std::atoi(argv[i + 1]));
        } else {
            mode = argv[i];
            path = argv[i + 1];
        }
    }
    if (mode == "--out") return writeMaps(path);
    if (mode == "--search") return search(path, threads);
    if (mode == "--check") return check(path);
    std::cerr << "usage: sudoku_levels_gen --out DIR | --search FILE [--threads T] | --check DIR\n";
    // Differs from the 1 that the modes return when a level or a file fails.
    return 2;
}
