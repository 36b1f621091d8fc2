#pragma once
// The path-joining play screen: the level `pathCurrScene`/`pathCurrLevel` from its map
// "level_%d_%d.tmx", its cells, the counters, the back, replay and video buttons, the finger
// marker and the result star. The drawing rules are a `PathDraw`; this screen forwards touches
// to it and mirrors its cells, paths and marker. A map that cannot be read or breaks the
// format is refused at set-up with a log line, so no screen is made and the caller stays.
//
// `clearLevel` is the reward handler (requester code 2): it always sets
// `isPathSolvedByVideo`, and solves the level on the play screen set up last only while that
// screen is running and not solved yet.

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/RefList.h"
#include "engine/core/Screen.h"
#include "engine/input/Touch.h"
#include "games/path/PathBoard.h"
#include "games/path/rules/PathDraw.h"

namespace engine {
class ButtonMenu;
class DrawNode;
class MenuItem;
class Sprite;
class TextLabel;
}  // namespace engine

namespace path {

class PathGame : public engine::Screen {
  public:
    static constexpr int kOverlayZ = 99;
    static constexpr double kFadeSeconds = 0.25;

    // Null when the set-up fails (the level's map is missing or malformed, pictures missing).
    static PathGame* createScene();
    ~PathGame() override;
    bool init() override;
    bool gameInit(engine::Size visibleSize);

    virtual bool touchBegan(const engine::Touch& touch);
    virtual void touchMoved(const engine::Touch& touch);
    virtual void touchEnded(const engine::Touch& touch);

    void menuBackCallback(engine::MenuItem* sender);
    void menuReplayCallback(engine::MenuItem* sender);
    void menuVideoCallback(engine::MenuItem* sender);

    // The win test, and the win: sound, the result recorded, the star, then the overlay.
    void gameOver();
    void unLockLevel(int scene, int level);
    static void clearLevel();

    // --- Read by tests --------------------------------------------------------------------
    const PathDraw& draw() const { return *draw_; }
    int sceneIndex() const { return sceneIndex_; }
    int levelIndex() const { return levelIndex_; }
    PathBoard* board(int cell) const { return boards.at(size_t(cell)); }
    size_t linkCount(int colour) const;
    engine::Sprite* touchSprite() const { return touchSprite_; }
    engine::Sprite* starSprite() const { return starSprite_; }

  private:
    bool loadMap(PathMap& map);
    void buildLabels(engine::Size visible);
    void buildButtons(engine::Size visible);
    void updateLine();
    void updateStep(int steps);
    void showBest(int steps);
    void syncBoard();
    void endDrag(const PathDragEnd& end);

    int sceneIndex_ = 0;
    int levelIndex_ = 0;
    engine::RefList<PathBoard> boards;
    std::optional<PathDraw> draw_;
    engine::Sprite* touchSprite_ = nullptr;
    engine::Sprite* starSprite_ = nullptr;
    engine::TextLabel* lineLabel_ = nullptr;
    engine::TextLabel* stepLabel_ = nullptr;
    engine::TextLabel* takeStepLabel_ = nullptr;
    bool touchTaken_ = false;
    // The links drawn per colour (cell pairs) and their draw nodes, kept in step with the paths.
    std::array<std::vector<std::pair<int, int>>, PathDraw::kColourSlots> drawnLinks_{};
    std::array<std::vector<engine::DrawNode*>, PathDraw::kColourSlots> lineSegments_{};
};

}  // namespace path
