#pragma once
// Line detection through one ball and the points of a clearing.

#include <optional>
#include <ostream>
#include <vector>

#include "games/lines/rules/VelmoGrid.h"

namespace lines {

// One ball taken by a clearing, with the points shown over it.
struct VelmoClearedBall {
    VelmoCell cell;
    int colour = kEmpty;
    int points = 0;
    bool operator==(const VelmoClearedBall&) const = default;
};
std::ostream& operator<<(std::ostream& out, const VelmoClearedBall& ball);

// The runs through one centre ball that reach the minimum length: per direction the forward
// cells, then the backward ones, for the directions up, up-right, right, down-right; the centre
// last. N cells score 2N - 8 a ball, N(2N - 8) in all.
struct VelmoRun {
    std::vector<VelmoCell> cells;
    int perBall = 0;
    int total = 0;
    bool operator==(const VelmoRun&) const = default;
};
std::ostream& operator<<(std::ostream& out, const VelmoRun& run);

// Nothing when the centre is empty or no direction reaches minLength.
std::optional<VelmoRun> findRun(const VelmoGrid& grid, VelmoCell centre, int minLength);

// What one step of play cleared: each ball once, in the order first collected, with the points
// of the run that first took it, and the sum of the points of every run found (a ball shared by
// two runs of one landing scores in both, as each run's formula counts it, but is removed and
// counted for targets once).
struct VelmoClearing {
    std::vector<VelmoClearedBall> balls;
    int total = 0;
    bool empty() const { return balls.empty(); }
    // Balls of the colour taken.
    int countOf(int colour) const;
    bool operator==(const VelmoClearing&) const = default;
};
std::ostream& operator<<(std::ostream& out, const VelmoClearing& clearing);

// Adds a run's balls that are not yet in the clearing (read from the grid, which still holds
// them) and its points.
void addRun(VelmoClearing& clearing, const VelmoGrid& grid, const VelmoRun& run);

}  // namespace lines
