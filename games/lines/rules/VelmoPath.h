#pragma once
// The shortest free path for a ball: an A* search over orthogonal steps through empty cells,
// and the walk's speed along it.

#include <optional>
#include <ostream>
#include <vector>

#include "games/lines/rules/VelmoGrid.h"

namespace lines {

// One search record.
struct AStarNode {
    int id = 0;         // x + 9 * y
    int parentId = -1;  // the node it was reached from, -1 for none
    int g = 0;          // steps from the start
    int h = 0;          // Manhattan distance to the goal, fixed when made
    int x = 0;
    int y = 0;
    VelmoCell cell() const { return {x, y}; }
    bool operator==(const AStarNode&) const = default;
};
std::ostream& operator<<(std::ostream& out, const AStarNode& node);

// The path goal first and start last, or nothing when the goal cannot be reached (or is not an
// empty cell of the board, or the start is off the board). Ties between equal paths fall to the
// neighbour order up, right, down, left and to the order in which cells were first reached.
std::optional<std::vector<AStarNode>> searchPath(const VelmoGrid& grid, VelmoCell start,
                                                 VelmoCell goal);

// Design units a tick for a path of `nodes` nodes (start and goal included): the base speed
// plus a share that grows with the path, so long walks do not drag.
float walkSpeed(int baseSpeed, float ballOriginX, int nodes);
// Ticks the ball needs for one cell: progress grows by the whole part of the speed a tick and
// the ball steps on once it has gone a pitch.
int ticksPerCell(float speed, float pitch);

}  // namespace lines
