/*
 * Searches the board for a ball's shortest route and works out how fast it walks. searchPath moves
 * cells from an open list to a closed one, each time taking the least sum of steps so far and
 * distance left, until it takes the goal or nothing is open. Parent ids then lead back to the
 * start, and the length of that path is the node count walkSpeed expects.
 */
#include "games/lines/rules/VelmoPath.h"

#include <cstdlib>

namespace lines {

std::ostream& operator<<(std::ostream& out, const AStarNode& node) {
    return out << "node " << node.id << " at (" << node.x << ", " << node.y << ") from "
               << node.parentId << " g " << node.g << " h " << node.h;
}

namespace {

// A cell is picked at most once and the board has 81, so the open list runs empty before this cap
// is reached.
constexpr int kMaxPicks = 99;

int idOf(VelmoCell cell) {
    return cell.x + kBoardSize * cell.y;
}

template <typename Nodes>
auto* findNode(Nodes& nodes, int id) {
    for (auto& node : nodes) {
        if (node.id == id) return &node;
    }
    return static_cast<decltype(&nodes.front())>(nullptr);
}

}  // namespace

std::optional<std::vector<AStarNode>> searchPath(const VelmoGrid& grid, VelmoCell start,
                                                 VelmoCell goal) {
    if (!start.onBoard() || !goal.onBoard() || !grid.isEmpty(goal) || start == goal) {
        return std::nullopt;
    }
    std::vector<AStarNode> closed{{idOf(start), -1, 0, 0, start.x, start.y}};
    std::vector<AStarNode> open;
    AStarNode current = closed.front();
    for (int pick = 1;; ++pick) {
        static constexpr VelmoCell kSteps[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        for (VelmoCell step : kSteps) {
            const VelmoCell next{current.x + step.x, current.y + step.y};
            if (!next.onBoard() || next == start || findNode(closed, idOf(next)) != nullptr ||
                !grid.isEmpty(next)) {
                continue;
            }
            if (AStarNode* known = findNode(open, idOf(next))) {
                if (current.g + 1 < known->g) {
                    known->g = current.g + 1;
                    known->parentId = current.id;
                }
                continue;
            }
            open.push_back({idOf(next), current.id, current.g + 1,
                            std::abs(goal.x - next.x) + std::abs(goal.y - next.y), next.x, next.y});
        }
        if (open.empty()) return std::nullopt;
        size_t best = 0;
        int least = 100000;
        for (size_t i = 0; i < open.size(); ++i) {
            // The strict comparison lets the earliest of equal cells win, and the erase below
            // keeps the list in order of first reach; changing either could alter which of several
            // shortest paths comes out.
            if (open[i].g + open[i].h < least) {
                least = open[i].g + open[i].h;
                best = i;
            }
        }
        current = open[best];
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(best));
        closed.push_back(current);
        if (current.cell() == goal) {
            std::vector<AStarNode> path{current};
            // A parent is closed before its children, so one backward pass meets the whole chain
            // down to the start.
            for (size_t i = closed.size() - 1; i-- > 0;) {
                if (closed[i].id == path.back().parentId) path.push_back(closed[i]);
            }
            return path;
        }
        if (pick == kMaxPicks) return std::nullopt;
    }
}

// Two nodes add nothing to the base; with base 10, ballOriginX 80 and 14 nodes the share is 960 /
// 1920 * 16 = 8, a speed of 18.
float walkSpeed(int baseSpeed, float ballOriginX, int nodes) {
    const float x0 = ballOriginX;
    return static_cast<float>(baseSpeed) +
           (x0 * static_cast<float>(nodes - 1) - x0) / (2000.0f - x0) * 16.0f;
}

// Speed 18.7 counts as 18, so a pitch of 70 takes 4 ticks (18, 36, 54, 72).
int ticksPerCell(float speed, float pitch) {
    const int advance = static_cast<int>(speed);
    if (advance <= 0) return 0;  // a speed below one unit never arrives
    int progress = 0;
    int ticks = 0;
    while (static_cast<float>(progress) < pitch) {
        progress += advance;
        ++ticks;
    }
    return ticks;
}

}  // namespace lines
