// What a path-joining solve records and unlocks, where the result overlay leads and what it
// says, and what the level pages show.

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "games/path/rules/PathProgress.h"

namespace path {
namespace {

// Checks the progress rules against a store kept in memory, so that scores, unlocks and pages can
// be read back after a solve. The recording tests seed the store, pass a solve through
// recordPathSolve and look at what it wrote; the text, numbering and paging rules take plain
// values and need no store. Scenes and levels count from 0, with 30 levels to a scene.
class FakeStore : public PathStore {
  public:
    // -1 marks a scene with no level open. It has to be written out, because a key absent from a
    // map reads as 0, which would mean that level 0 is open.
    FakeStore() {
        for (int s = 0; s < 45; ++s) open[s] = -1;
    }
    int step(int s, int l) const override { return at(steps, s * 30 + l); }
    void writeStep(int v, int s, int l) override { steps[s * 30 + l] = v; }
    int par(int s, int l) const override { return at(pars, s * 30 + l); }
    int openLevel(int s) const override { return at(open, s); }
    void writeOpenLevel(int v, int s) override { open[s] = v; }
    int done(int g) const override { return at(doneCount, g); }
    void writeDone(int v, int g) override { doneCount[g] = v; }
    void setPage(int g, int p) override { page[g] = p; }
    void addScore(int p) override { score += p; }

    static int at(const std::map<int, int>& m, int k) {
        auto it = m.find(k);
        return it == m.end() ? 0 : it->second;
    }
    std::map<int, int> steps, pars, open, doneCount, page;
    int score = 0;
};

TEST(PathProgress, ScoresFirstAndBetterSolves) {
    FakeStore store;
    store.open[0] = 3;
    // Par 6 solved in 6 steps scores 64 * 6 = 384, and solving the open level 3 opens level 4.
    EXPECT_TRUE(recordPathSolve(store, 0, 3, 6, 6).firstSolve);
    EXPECT_EQ(store.score, 384);
    EXPECT_EQ(store.step(0, 3), 6);
    EXPECT_EQ(store.done(0), 1);
    EXPECT_EQ(store.openLevel(0), 4);
    EXPECT_FALSE(recordPathSolve(store, 0, 3, 6, 6).improved);  // again in 6: nothing
    EXPECT_EQ(store.score, 384);
    EXPECT_EQ(store.done(0), 1);

    FakeStore other;
    other.open[2] = 0;
    // Three steps over par bring the 384 down by 6 to 378. A solve in 7 is worth 382, so the
    // improvement below adds only the difference of 4.
    recordPathSolve(other, 2, 0, 9, 6);
    EXPECT_EQ(other.score, 378);
    const PathSolve better = recordPathSolve(other, 2, 0, 7, 6);
    EXPECT_TRUE(better.improved && !better.firstSolve);
    EXPECT_EQ(other.score, 382);
    EXPECT_EQ(other.step(2, 0), 7);
    recordPathSolve(other, 2, 0, 8, 6);  // worse: kept
    EXPECT_EQ(other.step(2, 0), 7);
    EXPECT_EQ(other.page[0], 2);
}

TEST(PathProgress, TheLastLevelOpensTheNextSceneAcrossGroups) {
    FakeStore store;
    store.open[4] = 29;
    store.page[0] = 4;
    recordPathSolve(store, 4, 29, 9, 9);
    EXPECT_EQ(store.openLevel(5), 0);
    EXPECT_EQ(store.page[0], 0);  // back to the group's first page
    EXPECT_TRUE(nextLeadsToTitle(4, 29));

    FakeStore middle;
    // Nothing is seeded, so scene 12 still reads -1, yet its last level opens scene 13. The page
    // stays at the solved scene's place in its group, 12 - 10 = 2.
    recordPathSolve(middle, 12, 29, 7, 7);
    EXPECT_EQ(middle.openLevel(13), 0);
    EXPECT_EQ(middle.page[2], 2);
    EXPECT_FALSE(nextLeadsToTitle(12, 29));

    FakeStore last;
    recordPathSolve(last, 44, 29, 15, 15);
    // Asks the map itself, because openLevel(45) would read 0 both for an absent key and for a
    // stored 0.
    EXPECT_EQ(last.open.count(45), 0u);
    EXPECT_TRUE(nextLeadsToTitle(44, 29));
}

TEST(PathProgress, NextLevels) {
    EXPECT_EQ(nextPathLevel(3, 5).scene, 3);
    EXPECT_EQ(nextPathLevel(3, 5).level, 6);
    EXPECT_EQ(nextPathLevel(3, 29).scene, 4);
    EXPECT_EQ(nextPathLevel(3, 29).level, 0);
    EXPECT_EQ(nextPathLevel(44, 29).scene, 0);
    EXPECT_EQ(nextPathLevel(44, 29).level, 0);
}

TEST(PathProgress, ResultTexts) {
    struct Case {
        int scene, level, lastStep, par;
        bool video;
        const char *title, *steps, *next;
        bool format;
    };
    // The end of a scene outweighs the video: 14/29 is solved by video but keeps the scene's
    // texts, with hint number 14 + 1 = 15. The format flag is true just where path_used_step is
    // expected.
    const Case cases[] = {
        {0, 3, 6, 6, false, "path_over0", "path_used_step", "path_next", true},
        {0, 3, 7, 6, false, "path_over1", "path_used_step", "path_next", true},
        {0, 3, 0, 6, true, "path_over1", "path_hint0", "path_next", false},
        {3, 29, 6, 6, false, "path_title2", "path_hint4", "path_next4", false},
        {12, 29, 6, 6, false, "path_over0", "path_used_step", "path_next", true},
        {14, 29, 6, 6, true, "path_title2", "path_hint15", "path_next5", false},
        {44, 29, 6, 6, false, "path_title2", "path_hint45", "path_next45", false},
    };
    for (const Case& c : cases) {
        const PathOverTexts t = pathOverTexts(c.scene, c.level, c.lastStep, c.par, c.video);
        SCOPED_TRACE(std::to_string(c.scene) + "/" + std::to_string(c.level));
        EXPECT_EQ(t.titleKey, c.title);
        EXPECT_EQ(t.stepsKey, c.steps);
        EXPECT_EQ(t.nextKey, c.next);
        EXPECT_EQ(t.stepsIsFormat, c.format);
    }
}

TEST(PathPages, NumbersStatesTintsAndThePager) {
    // In the group from 10 the numbers run on through the pages: (12 - 10) * 30 + 3 + 1 = 64. In
    // the group from 35 they start again with the scene, so 36/3 is 4.
    EXPECT_EQ(pathLevelNumber(12, 3, 10), 64);
    EXPECT_EQ(pathLevelNumber(36, 3, 35), 4);
    EXPECT_EQ(pathLevelNumber(13, 0, 10), 91);
    EXPECT_EQ(pathLevelNumber(37, 0, 35), 1);
    // The arguments are level, open level, steps and par. Below the open level, 0 steps mean that
    // no solve is recorded.
    EXPECT_EQ(pathButtonState(5, 4, 0, 6), PathButtonState::Locked);
    EXPECT_EQ(pathButtonState(4, 4, 0, 6), PathButtonState::Next);
    EXPECT_EQ(pathButtonState(3, 4, 0, 6), PathButtonState::Open);
    EXPECT_EQ(pathButtonState(3, 4, 6, 6), PathButtonState::SolvedInPar);
    EXPECT_EQ(pathButtonState(3, 4, 7, 6), PathButtonState::SolvedOverPar);
    EXPECT_EQ(pathPageTint(10, 10), (PathRgb{235, 5, 5}));
    EXPECT_EQ(pathPageTint(11, 10), (PathRgb{10, 200, 5}));
    EXPECT_EQ(pathPageTint(0, 0), (PathRgb{10, 200, 5}));
    EXPECT_EQ(pathPageTint(4, 0), (PathRgb{235, 5, 5}));
    EXPECT_EQ(pathPageTint(35, 35), (PathRgb{235, 135, 5}));
    EXPECT_EQ(pathEndpointColour(2), (PathRgb{253, 66, 71}));
    EXPECT_EQ(pathEndpointColour(16), (PathRgb{250, 170, 125}));
    EXPECT_EQ(pathEndpointColour(17), (PathRgb{0, 0, 0}));
    EXPECT_EQ(pathPageAfterSwipe(2, -100, 1000), 2);  // under 0.15 of the width: back
    // Exactly 0.15 of the width is already enough to turn the page.
    EXPECT_EQ(pathPageAfterSwipe(2, -150, 1000), 3);
    EXPECT_EQ(pathPageAfterSwipe(4, -400, 1000), 4);
    EXPECT_EQ(pathPageAfterSwipe(0, 400, 1000), 0);
    EXPECT_EQ(pathPageAfterSwipe(3, 400, 1000), 2);
    // Pages lie the width less 200 apart, here 800: -1600 is two whole pages, while -1000 stops
    // between two.
    EXPECT_TRUE(pathPagerAtRest(-1600, 1000));
    EXPECT_FALSE(pathPagerAtRest(-1000, 1000));
    EXPECT_EQ(clampPathPage(9), 4);
    EXPECT_EQ(clampPathPage(-3), 0);
    EXPECT_EQ(clampPathScene(70), 44);
    EXPECT_EQ(clampPathLevel(-1), 0);
}

}  // namespace
}  // namespace path
