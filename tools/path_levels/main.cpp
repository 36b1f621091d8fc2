// path_levels_gen: the path-joining game's level maps.
//   --out DIR     writes level_1_1.tmx .. level_45_30.tmx (the build)
//   --plan FILE   finds each level's first attempt that keeps every rule and that the exact
//                 solver solves quickly, and writes the plan source FILE
//   --check DIR   re-reads the map files of DIR, checks each against the rules and the map
//                 the generator makes, and solves it with the exact solver; one line per map
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "data/PathLevels.h"
#include "tools/path_levels/PathLevelMaps.h"

namespace {

using namespace path;

// Writes every map it can and goes on after a failure, so one run lists all the faults. The result
// is 1 when at least one map failed.
int writeMaps(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    int failed = 0;
    for (int scene = 0; scene < kPathScenes; ++scene) {
        for (int level = 0; level < kPathSceneLevels; ++level) {
            const std::string name = pathMapFileName(scene, level);
            const std::optional<PathPuzzle> puzzle = plannedPathPuzzle(scene, level);
            std::vector<std::string> faults;
            if (!puzzle) {
                faults.push_back("the planned attempt gives no puzzle");
            } else {
                faults = pathPuzzleFaults(*puzzle, scene, level);
            }
            std::string fault;
            // A missing puzzle has already added a fault, so `puzzle` is read only when it holds a
            // value, and a map that breaks a rule is not saved.
            if (faults.empty() && !tmx::saveTmx(pathMapToTmx(puzzle->map), dir + "/" + name, fault))
                faults.push_back(fault);
            for (const std::string& f : faults) std::cerr << name << ": " << f << "\n";
            // Counts maps, not faults: a map with three faults adds one.
            failed += !faults.empty();
        }
    }
    return failed == 0 ? 0 : 1;
}

int check(const std::string& dir) {
    int failed = 0;
    for (int scene = 0; scene < kPathScenes; ++scene) {
        for (int level = 0; level < kPathSceneLevels; ++level) {
            const std::string name = pathMapFileName(scene, level);
            std::string fault;
            // Doubles as the success mark: any other text counts the map as failed at the end of
            // the loop.
            std::string verdict = "sound";
            const auto tiled = tmx::loadTmx(dir + "/" + name, fault);
            const auto map = tiled ? pathMapFromTmx(*tiled, scene, level, fault) : std::nullopt;
            const std::optional<PathPuzzle> planned = plannedPathPuzzle(scene, level);
            // Without a planned puzzle this stays empty, so a map that was read cannot match it,
            // and the line printed below shows no pairs.
            const PathPuzzle made = planned ? *planned : PathPuzzle{};
            if (!map) {
                verdict = fault;
            } else if (map->ids != made.map.ids) {
                verdict = "not the map the generator makes";
            } else if (const auto faults = pathPuzzleFaults(made, scene, level); !faults.empty()) {
                verdict = faults.front();
            } else {
                // The solver starts from the board alone and does not see the witness, so its
                // answer is a second proof. That answer is then checked by the same rules as the
                // witness.
                PathSolution solution;
                const PathSolveResult result = solvePathMap(*map, &solution, kPathSolverBudget);
                if (result != PathSolveResult::Solved) {
                    verdict = result == PathSolveResult::GaveUp ? "the solver gave up"
                                                                : "the solver finds no solution";
                } else if (!isPathSolution(*map, solution, 100, &fault)) {
                    verdict = "the solver's answer fails: " + fault;
                }
            }
            std::cout << name << ": " << made.map.columns << "x" << made.map.rows << ", "
                      << made.witness.paths.size() << " pairs, " << verdict << "\n";
            failed += verdict != "sound";
        }
    }
    return failed == 0 ? 0 : 1;
}

// Writes one number per level, scene by scene, in the order in which plannedPathPuzzle indexes the
// plan. With 30 levels a scene, entry 31 is scene 1, level 1, both counted from 0. The plan is
// compiled in, so new numbers take effect only after a rebuild.
int plan(const std::string& file) {
    std::ofstream out(file);
    out << "// The accepted attempt of each path-joining level, written by path_levels_gen "
           "--plan.\n";
    // The last number has no comma, and the lines form the inside of an array initialiser.
    for (int i = 0; i < kPathLevels; ++i)
        out << searchPathAttempt(i / kPathSceneLevels, i % kPathSceneLevels)
            << (i + 1 < kPathLevels ? ",\n" : "\n");
    return out ? 0 : 1;
}

}  // namespace

// Returns 2 for a wrong call, apart from the 1 that the modes give when their work fails.
int main(int argc, char** argv) {
    if (argc == 3 && !std::strcmp(argv[1], "--out")) return writeMaps(argv[2]);
    if (argc == 3 && !std::strcmp(argv[1], "--check")) return check(argv[2]);
    if (argc == 3 && !std::strcmp(argv[1], "--plan")) return plan(argv[2]);
    std::cerr << "usage: path_levels_gen --out DIR | --plan FILE | --check DIR\n";
    return 2;
}
