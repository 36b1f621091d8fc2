#pragma once
// The drawing rules of a path-joining board, without drawing: the cells in map order (column
// by column from the left, each from the top), one path per colour, the drag that starts,
// resumes, extends, retracts and cuts paths, the joins, the steps and the win test. The
// screen forwards touch points and mirrors the cells' tints, the paths' links and the marker.

#include <array>
#include <vector>

#include "games/path/rules/PathGeometry.h"
#include "games/path/rules/PathMap.h"

namespace path {

struct PathCell {
    int x = 0;  // map column, from the left
    int y = 0;  // map row, from the top
    int centreX = 0;
    int centreY = 0;
    int boardType = 1;  // 1 empty, 2..16 endpoint colour
    int lineColor = 0;  // colour of the path on it, 0 when free
    int lineIndex = 0;  // its link index times lineColor, 0 when free
    bool tintVisible = false;
};

// What the end of a drag brought.
struct PathDragEnd {
    bool joined = false;  // the drag joined its pair: one more step
    int joinedCell = -1;  // the endpoint reached
    bool won = false;     // every pair is joined: the level is solved
};

class PathDraw {
  public:
    static constexpr int kColourSlots = 20;
    // A colour holds at most this many links; a drag refuses the step that would add one more.
    static constexpr int kMaxLinks = 100;

    PathDraw(const PathMap& map, const PathGeometry& geometry);

    // --- The drag ------------------------------------------------------------------------
    // Whether the touch is taken: on an endpoint (the colour starts afresh) or on a cell of a
    // path (the path is cut back to it). Refused after the win, off the cells, on a free cell.
    bool begin(PathPoint point);
    void move(PathPoint point);
    PathDragEnd end();
    // A touch the platform takes away ends like a release.
    PathDragEnd cancel() { return end(); }

    // The rewarded solve: every pair counts as joined, one step over par, then the win test.
    // False (nothing changes) when the level is solved already.
    bool solveByReward();

    // --- State ---------------------------------------------------------------------------
    const std::vector<PathCell>& cells() const { return cells_; }
    const PathGeometry& geometry() const { return geometry_; }
    // The first cell whose boardSize square (edges included) holds the point, or -1.
    int cellAt(PathPoint point) const;
    int cellAtMap(int x, int y) const;
    // The colour's path, cell indices in drawing order; empty when it has none.
    const std::vector<int>& path(int colour) const;
    bool isLineDone(int colour) const { return valid(colour) && isLineDone_[size_t(colour)]; }
    int lineLast(int colour) const { return valid(colour) ? lineLast_[size_t(colour)] : -1; }
    int startBoard(int colour) const { return valid(colour) ? startBoards_[size_t(colour)] : -1; }

    int lineCount() const { return lineCount_; }
    int stepCount() const { return stepCount_; }
    int pairCount() const { return pairCount_; }
    bool isGameOver() const { return isGameOver_; }
    int currentColor() const { return currentColor_; }
    int headIndex() const { return headIndex_; }
    PathPoint headPosition() const { return headPosition_; }
    bool isDrawing() const { return isDrawing_; }
    bool isLinked() const { return isLinked_; }
    int lastBoard() const { return lastBoard_; }
    // The finger marker's opacity as the last move left it.
    int markerOpacity() const { return markerOpacity_; }

    bool isHadBoard(int cell, int colour) const;
    bool isCancelDraw(int cell, int colour) const;

  private:
    static bool valid(int colour) {
        return colour >= kPathFirstColour && colour <= kPathLastColour;
    }
    std::vector<int>& pathOf(int colour) { return lineBoards_[size_t(colour)]; }
    PathPoint centre(int cell) const;
    void freeCell(int cell);
    void boardCancelDraw(int colour);
    void clearBoardDrawVector(int colour);
    void clearBoardDrawVectorForOne(int colour);
    void hideTints(int colour);
    void setBoardColor();
    void unjoin(int colour);
    void cutAt(int cell, int colour);
    void extendTo(int cell);

    PathGeometry geometry_;
    std::vector<PathCell> cells_;
    std::array<std::vector<int>, kColourSlots> lineBoards_{};
    std::array<int, kColourSlots> startBoards_{};
    std::array<int, kColourSlots> lineLast_{};
    std::array<bool, kColourSlots> isLineDone_{};

    int currentColor_ = 0;
    PathPoint headPosition_{};
    int headIndex_ = -1;
    int lastBoard_ = -1;
    bool isDrawing_ = false;
    bool isLinked_ = false;
    int markerOpacity_ = 75;

    int lineCount_ = 0;
    int stepCount_ = 0;
    int pairCount_ = 0;
    bool isGameOver_ = false;
};

}  // namespace path
