#pragma once
// The path-joining results as the shared model keeps them: steps, open levels and solved
// counts written through to the settings store at once, the page and the score with the next
// save.

#include "games/path/rules/PathProgress.h"
#include "shell/GameModel.h"

namespace path {

class PathStoreOnModel : public PathStore {
  public:
    int step(int scene, int level) const override { return m()->getPathStepByScene(scene, level); }
    void writeStep(int steps, int scene, int level) override {
        m()->savePathStep(steps, scene, level);
    }
    int par(int scene, int level) const override { return m()->getPathBestByScene(scene, level); }
    int openLevel(int scene) const override { return m()->getPathLevelByScene(scene); }
    void writeOpenLevel(int level, int scene) override { m()->savePathLevel(level, scene); }
    int done(int group) const override { return validGroup(group) ? m()->pathDone[group] : 0; }
    void writeDone(int count, int group) override {
        if (validGroup(group)) m()->writeThrough(m()->pathDone[group], count);
    }
    void setPage(int group, int page) override {
        if (validGroup(group)) m()->pathPage[group] = page;
    }
    void addScore(int points) override { m()->pathScore += points; }

  private:
    static bool validGroup(int group) { return group >= 0 && group < 9; }
    static shell::GameModel* m() { return shell::GameModel::shareModel(); }
};

}  // namespace path
