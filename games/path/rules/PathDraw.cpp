/*
 * Turns touch points into changes of the paths. A drag runs begin, any number of moves, then end:
 * begin picks the colour from the touched cell, move steps the head from one cell to its
 * neighbour, and end books the join and resets the drag state. Each cell's lineColor and lineIndex
 * repeat what lineBoards_ holds, so the two must change together. The cell a path starts from
 * carries no link of its own, so a path of n cells has its last link at index n - 2, and -1 means
 * no link.
 */
#include "games/path/rules/PathDraw.h"

#include <algorithm>
#include <cmath>

namespace path {
namespace {
// path() returns a reference, so the empty answer has to be an object that outlives the call.
const std::vector<int> kNoPath;
}

// Holes are skipped, so an index into cells_ is not a map position; cellAtMap finds the one from
// the other. Each id other than 0 and 1 counts as an endpoint, and two make a pair: 6 endpoints
// give pairCount_ 3.
PathDraw::PathDraw(const PathMap& map, const PathGeometry& geometry) : geometry_(geometry) {
    startBoards_.fill(-1);
    lineLast_.fill(-1);
    int endpoints = 0;
    for (int x = 0; x < map.columns; ++x) {
        for (int y = 0; y < map.rows; ++y) {
            const int id = map.id(x, y);
            if (id == 0) continue;
            PathCell cell;
            cell.x = x;
            cell.y = y;
            cell.centreX = geometry.centreX(x);
            cell.centreY = geometry.centreY(y);
            cell.boardType = id;
            cells_.push_back(cell);
            endpoints += id != 1;
        }
    }
    pairCount_ = endpoints / 2;
}

int PathDraw::cellAt(PathPoint point) const {
    const float half = float(geometry_.boardSize) / 2;
    for (size_t i = 0; i < cells_.size(); ++i) {
        const PathCell& cell = cells_[i];
        // Neighbouring squares overlap by the gap, so a point can lie in two. With boardSize 120
        // and centres at 70 and 186, x = 128 is in both, and the left column wins because it comes
        // first in cells_.
        if (point.x >= float(cell.centreX) - half && point.x <= float(cell.centreX) + half &&
            point.y >= float(cell.centreY) - half && point.y <= float(cell.centreY) + half)
            return int(i);
    }
    return -1;
}

int PathDraw::cellAtMap(int x, int y) const {
    for (size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i].x == x && cells_[i].y == y) return int(i);
    return -1;
}

const std::vector<int>& PathDraw::path(int colour) const {
    return valid(colour) ? lineBoards_[size_t(colour)] : kNoPath;
}

PathPoint PathDraw::centre(int cell) const {
    return {float(cells_[size_t(cell)].centreX), float(cells_[size_t(cell)].centreY)};
}

bool PathDraw::isHadBoard(int cell, int colour) const {
    if (!valid(colour)) return true;
    const std::vector<int>& list = lineBoards_[size_t(colour)];
    return std::find(list.begin(), list.end(), cell) != list.end();
}

bool PathDraw::isCancelDraw(int cell, int colour) const {
    if (!valid(colour)) return false;
    const std::vector<int>& list = lineBoards_[size_t(colour)];
    // The cell just before the head: stepping back onto it undoes the last link.
    return list.size() >= 2 && list[list.size() - 2] == cell;
}

void PathDraw::freeCell(int cell) {
    PathCell& c = cells_[size_t(cell)];
    c.lineColor = 0;
    c.lineIndex = 0;
    c.tintVisible = false;
}

void PathDraw::boardCancelDraw(int colour) {
    std::vector<int>& list = pathOf(colour);
    if (list.empty()) return;
    freeCell(list.back());
    list.pop_back();
    // A start cell alone is no path, so it is freed too. The colour being dragged keeps its start,
    // because the drag may still grow from it.
    if (list.size() == 1 && colour != currentColor_) {
        freeCell(list.back());
        list.clear();
    }
}

void PathDraw::clearBoardDrawVector(int colour) {
    for (int cell : pathOf(colour)) freeCell(cell);
    pathOf(colour).clear();
}

void PathDraw::clearBoardDrawVectorForOne(int colour) {
    if (pathOf(colour).size() == 1) clearBoardDrawVector(colour);
}

void PathDraw::hideTints(int colour) {
    for (PathCell& cell : cells_)
        if (cell.lineColor == colour) cell.tintVisible = false;
}

void PathDraw::setBoardColor() {
    for (PathCell& cell : cells_) cell.tintVisible = cell.lineColor != 0;
}

void PathDraw::unjoin(int colour) {
    // The flag guards the count: a colour that is not joined takes nothing off lineCount_.
    // stepCount_ stays, so joining the same pair again costs another step.
    if (isLineDone_[size_t(colour)]) lineCount_ = std::max(lineCount_ - 1, 0);
    isLineDone_[size_t(colour)] = false;
}

bool PathDraw::begin(PathPoint point) {
    if (isGameOver_) return false;
    const int b = cellAt(point);
    if (b < 0) return false;
    isDrawing_ = true;
    const PathCell& cell = cells_[size_t(b)];
    if (cell.boardType == 1 && cell.lineColor == 0) return false;
    if (cell.boardType >= kPathFirstColour) {
        const int c = cell.boardType;
        if (!valid(c)) return false;
        headPosition_ = centre(b);
        currentColor_ = c;
        unjoin(c);
        startBoards_[size_t(c)] = b;
        hideTints(c);
        // The old path goes, whichever end it was started from.
        lineLast_[size_t(c)] = -1;
        clearBoardDrawVector(c);
        cells_[size_t(b)].lineColor = c;
        pathOf(c).push_back(b);
        // The start cell is in the path but has no link yet; the first extendTo raises this to 0.
        headIndex_ = -1;
        return true;
    }
    const int c = cell.lineColor;
    if (!valid(c)) return false;
    headPosition_ = centre(b);
    currentColor_ = c;
    // lineIndex is the link index times the colour, so the division gives the index back: colour 3
    // with lineIndex 6 is link 2.
    headIndex_ = cell.lineIndex / c;
    unjoin(c);
    hideTints(c);
    // Removes the links after the touched one. With lineLast_ 3 and link 1 touched, two cells go
    // and the start, link 0 and link 1 remain. currentColor_ must already be c here, or
    // boardCancelDraw would treat the path as another colour's.
    for (int k = headIndex_; k < lineLast_[size_t(c)]; ++k) boardCancelDraw(c);
    return true;
}

// Takes at most one step per call. Inside the board isDrawing_ comes back on by itself, so a drag
// that strayed goes on once the finger is beside the head again. After a join isLinked_ keeps it
// off, and nothing changes until end().
void PathDraw::move(PathPoint point) {
    const int c = currentColor_;
    if (!valid(c)) return;
    markerOpacity_ = isDrawing_ ? 75 : 25;
    if (!geometry_.boardRect().contains(point)) {
        isDrawing_ = false;
    } else if (!isLinked_) {
        isDrawing_ = true;
    }
    const int b = cellAt(point);
    if (b < 0) return;
    const PathCell& cell = cells_[size_t(b)];
    if (cell.boardType >= kPathFirstColour && cell.boardType != c) {
        isDrawing_ = false;
    } else if (b == lastBoard_ && !isLinked_) {
        isDrawing_ = true;
    }
    const float dx = std::fabs(float(cell.centreX) - headPosition_.x);
    const float dy = std::fabs(float(cell.centreY) - headPosition_.y);
    // Exact comparison works because both sides are whole centres turned into floats. It rules out
    // diagonal steps.
    const bool inLine =
        float(cell.centreX) == headPosition_.x || float(cell.centreY) == headPosition_.y;
    // Neighbours lie one pitch apart, less than boardSize. With boardSize 120 and gap 4 the next
    // cell is 116 away and passes, the one after is 232 away and fails.
    if (!inLine || dx > float(geometry_.boardSize) || dy > float(geometry_.boardSize)) {
        isDrawing_ = false;
        return;
    }
    if (b == lastBoard_ && !isLinked_) {
        isDrawing_ = true;
    } else if (!isDrawing_) {
        return;
    }
    if (isHadBoard(b, c)) {
        if (isCancelDraw(b, c)) {
            headIndex_ -= 1;
            headPosition_ = centre(b);
            boardCancelDraw(c);
        }
        return;
    }
    // A longer path than a colour can hold is refused: the step is not taken.
    if (headIndex_ + 1 >= kMaxLinks) return;
    extendTo(b);
}

void PathDraw::cutAt(int cell, int colour) {
    // Read before the loop, since freeCell clears lineIndex.
    const int k0 = cells_[size_t(cell)].lineIndex / colour;
    unjoin(colour);
    // The crossed cell goes as well as all after it. With lineLast_ 3 and a cut at link 1, three
    // cells go and lineLast_ becomes 0; a cut at link 0 empties the path, start included.
    for (int k = k0; k <= lineLast_[size_t(colour)]; ++k)
        if (pathOf(colour).size() >= 2) boardCancelDraw(colour);
    lineLast_[size_t(colour)] = k0 - 1;
    if (pathOf(colour).empty()) lineLast_[size_t(colour)] = -1;
}

void PathDraw::extendTo(int b) {
    const int c = currentColor_;
    const int other = cells_[size_t(b)].lineColor;
    // The cut must come before the cell is recoloured: it needs the old lineIndex, and it frees
    // the cell.
    if (other != 0 && other != c && valid(other)) cutAt(b, other);
    lastBoard_ = b;
    headIndex_ += 1;
    PathCell& cell = cells_[size_t(b)];
    cell.lineColor = c;
    cell.lineIndex = headIndex_ * c;
    pathOf(c).push_back(b);
    headPosition_ = centre(b);
    if (cell.boardType == c && b != startBoards_[size_t(c)]) {
        isDrawing_ = false;
        isLinked_ = true;
    }
}

PathDragEnd PathDraw::end() {
    PathDragEnd result;
    const int c = currentColor_;
    if (!valid(c)) return result;
    // A tap on an endpoint without a step leaves no one-cell path behind.
    clearBoardDrawVectorForOne(c);
    setBoardColor();
    if (isLinked_) {
        result.joined = true;
        result.joinedCell = lastBoard_;
        lineCount_ += 1;
        stepCount_ += 1;
        isLineDone_[size_t(c)] = true;
    }
    // headIndex_ and lastBoard_ are read for the results before they are reset below.
    lineLast_[size_t(c)] = pathOf(c).empty() ? -1 : headIndex_;
    markerOpacity_ = 75;
    currentColor_ = 0;
    isLinked_ = false;
    headIndex_ = -1;
    lastBoard_ = -1;
    if (result.joined && lineCount_ >= pairCount_ && !isGameOver_) {
        isGameOver_ = true;
        result.won = true;
    }
    return result;
}

bool PathDraw::solveByReward() {
    if (isGameOver_) return false;
    // Only the counters and the win flag change; the drawn paths and isLineDone_ stay. With 5
    // pairs, lineCount_ becomes 5 and stepCount_ 6.
    lineCount_ = pairCount_;
    stepCount_ = pairCount_ + 1;
    isGameOver_ = true;
    return true;
}

}  // namespace path
