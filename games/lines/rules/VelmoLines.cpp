/*
 * Finds lines through one ball and adds them up into a clearing. findRun looks out from a centre
 * and prices what it finds; addRun merges that into a VelmoClearing, which can gather several
 * runs. Neither changes the grid, so the caller has to remove the balls afterwards.
 */
#include "games/lines/rules/VelmoLines.h"

#include <algorithm>

namespace lines {

std::ostream& operator<<(std::ostream& out, const VelmoClearedBall& ball) {
    return out << ball.cell << " colour " << ball.colour << " +" << ball.points;
}

std::ostream& operator<<(std::ostream& out, const VelmoRun& run) {
    out << "run of " << run.cells.size() << " (" << run.perBall << " each, " << run.total << "):";
    for (VelmoCell cell : run.cells) out << " " << cell;
    return out;
}

std::ostream& operator<<(std::ostream& out, const VelmoClearing& clearing) {
    out << "clearing of " << clearing.balls.size() << " for " << clearing.total << ":";
    for (const VelmoClearedBall& ball : clearing.balls) out << " [" << ball << "]";
    return out;
}

std::optional<VelmoRun> findRun(const VelmoGrid& grid, VelmoCell centre, int minLength) {
    const int colour = grid.colourAt(centre);
    if (colour == kEmpty) return std::nullopt;
    static constexpr VelmoCell kDirections[] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}};
    VelmoRun run;
    for (VelmoCell step : kDirections) {
        std::vector<VelmoCell> cells;
        for (int sign : {1, -1}) {
            VelmoCell cell{centre.x + sign * step.x, centre.y + sign * step.y};
            while (grid.colourAt(cell) == colour) {
                cells.push_back(cell);
                cell = {cell.x + sign * step.x, cell.y + sign * step.y};
            }
        }
        // The centre is not in cells, hence the + 1: four neighbours and the centre make five.
        if (static_cast<int>(cells.size()) + 1 >= minLength) {
            run.cells.insert(run.cells.end(), cells.begin(), cells.end());
        }
    }
    if (run.cells.empty()) return std::nullopt;
    run.cells.push_back(centre);
    // n counts the cells of all qualifying directions together: one line of five gives 2 a ball
    // and 10 in all, while two such lines crossing at the centre give 9 cells, 10 a ball and 90.
    const int n = static_cast<int>(run.cells.size());
    run.perBall = 2 * n - 8;
    run.total = run.perBall * n;
    return run;
}

int VelmoClearing::countOf(int colour) const {
    return static_cast<int>(std::count_if(
        balls.begin(), balls.end(), [colour](const auto& ball) { return ball.colour == colour; }));
}

void addRun(VelmoClearing& clearing, const VelmoGrid& grid, const VelmoRun& run) {
    for (VelmoCell cell : run.cells) {
        const bool known = std::any_of(clearing.balls.begin(), clearing.balls.end(),
                                       [cell](const auto& ball) { return ball.cell == cell; });
        // A ball already taken keeps its first points, yet the run's full total is still added
        // below, so total can exceed the sum of the balls' points.
        if (!known) clearing.balls.push_back({cell, grid.colourAt(cell), run.perBall});
    }
    clearing.total += run.total;
}

}  // namespace lines
