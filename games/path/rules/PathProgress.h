#pragma once
// What a solve records (fewest steps, solved count per group, the page to show, the next
// level or scene opened, the score), where the result overlay leads, what it says, and what
// the level pages show. The stored values are reached through `PathStore`.

#include <string>

namespace path {

class PathStore {
  public:
    virtual ~PathStore() = default;
    virtual int step(int scene, int level) const = 0;
    virtual void writeStep(int steps, int scene, int level) = 0;  // written through
    virtual int par(int scene, int level) const = 0;
    virtual int openLevel(int scene) const = 0;
    virtual void writeOpenLevel(int level, int scene) = 0;  // written through
    virtual int done(int group) const = 0;
    virtual void writeDone(int count, int group) = 0;  // written through
    virtual void setPage(int group, int page) = 0;
    virtual void addScore(int points) = 0;
};

struct PathSolve {
    bool firstSolve = false;
    bool improved = false;  // first or better: the best-steps label changes
};

PathSolve recordPathSolve(PathStore& store, int scene, int level, int steps, int par);

struct PathLevelRef {
    int scene = 0;
    int level = 0;
};

// The level after (scene, level): the next of the scene, the next scene's first, and (0, 0)
// after the last.
PathLevelRef nextPathLevel(int scene, int level);
// The next button of the result overlay leads to the title screen after a group's last level.
bool nextLeadsToTitle(int scene, int level);

// The result overlay's texts: keys of the title, the steps line (a key, or the format key
// "path_used_step" to fill with the steps) and the next button's caption.
struct PathOverTexts {
    std::string titleKey;
    std::string stepsKey;
    bool stepsIsFormat = false;
    std::string nextKey;
};
PathOverTexts pathOverTexts(int scene, int level, int lastStep, int par, bool byVideo);

// The running number of a level shown on its button and the play screen: 1..30 in a scene,
// 1..150 through the group for scenes 10 to 34.
int pathLevelNumber(int scene, int level, int firstScene);

// A level button's look.
enum class PathButtonState { Locked, Open, Next, SolvedInPar, SolvedOverPar };
PathButtonState pathButtonState(int level, int openLevel, int steps, int par);

struct PathRgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const PathRgb&) const = default;
};
// The tint of a page's open buttons by its scene and the group's first scene.
PathRgb pathPageTint(int scene, int firstScene);
// The colour of a group's section: (10, 200, 5), (235, 5, 5) or (254, 142, 44).
PathRgb pathSectionColour(int firstScene);
PathRgb pathEndpointColour(int colour);

// The pager's page after a swipe of dx (negative: to the next page), clamped to 0..4.
int pathPageAfterSwipe(int page, float dx, float visibleWidth);
// Whether the pager rests on a page: the offset a whole multiple of the page step.
bool pathPagerAtRest(float offsetX, float visibleWidth);

// Stored values out of range are brought back: a page 0..4, a scene 0..44, a level 0..29.
int clampPathPage(int page);
int clampPathScene(int scene);
int clampPathLevel(int level);

}  // namespace path
