/*
 * Holds the progress rules as free functions without state of their own. recordPathSolve alone
 * reads and writes the store; the rest turn scene, level and step numbers into texts, colours,
 * button states and pages. Scenes come in groups of five, so scene / 5 is the group and scene % 5
 * the page in it.
 */
#include "games/path/rules/PathProgress.h"

#include <algorithm>
#include <cmath>

#include "data/PathLevels.h"

namespace path {

PathSolve recordPathSolve(PathStore& store, int s, int l, int steps, int par) {
    PathSolve result;
    store.setPage(s / 5, s % 5);
    // A stored 0 means not solved yet. It is read before writeStep replaces it, because both the
    // branch and the score difference depend on it.
    const int old = store.step(s, l);
    if (old == 0) {
        result.firstSolve = result.improved = true;
        store.writeStep(steps, s, l);
        store.writeDone(store.done(s / 5) + 1, s / 5);
        if (l < kPathSceneLevels - 1) {
            // A level never closes again: the highest open level only rises.
            if (store.openLevel(s) < l + 1) store.writeOpenLevel(l + 1, s);
        } else {
            // Overrides the page set at the top: after the group's last level its pager goes back
            // to the first page.
            if (s % 5 == 4) store.setPage(s / 5, 0);
            // A negative open level marks a closed scene. One that is open already keeps its
            // progress.
            if (s < kPathScenes - 1 && store.openLevel(s + 1) < 0) store.writeOpenLevel(0, s + 1);
        }
        store.addScore(66 * par - 2 * steps);
    } else if (steps < old) {
        result.improved = true;
        store.writeStep(steps, s, l);
        // Keeps the total for a level at 66 * par - 2 * best steps. With par 5, a solve in 8 steps
        // gives 314; a later one in 5 adds 6, making 320, the same as 5 at once.
        store.addScore(2 * (old - steps));
    }
    return result;
}

PathLevelRef nextPathLevel(int scene, int level) {
    if (level < kPathSceneLevels - 1) return {scene, level + 1};
    if (scene < kPathScenes - 1) return {scene + 1, 0};
    return {0, 0};
}

bool nextLeadsToTitle(int scene, int level) {
    return scene % 5 == 4 && level == kPathSceneLevels - 1;
}

// Later cases overwrite earlier ones: the video texts replace the step count, and the end of a
// scene or group replaces both.
PathOverTexts pathOverTexts(int scene, int level, int lastStep, int par, bool byVideo) {
    PathOverTexts texts;
    texts.titleKey = lastStep > par ? "path_over1" : "path_over0";
    texts.stepsKey = "path_used_step";
    texts.stepsIsFormat = true;
    texts.nextKey = "path_next";
    if (byVideo) {
        texts.titleKey = "path_over1";
        texts.stepsKey = "path_hint0";
        texts.stepsIsFormat = false;
    }
    const bool last = level == kPathSceneLevels - 1;
    // These scenes have closing texts of their own; scenes 10 to 34 have one only at the end of
    // each five. Scene 3 ends with path_hint4 and path_next4, scene 14 with path_hint15 and
    // path_next5.
    const bool ownEnd = scene < 10 || scene >= 35;
    if (last && (ownEnd || scene % 5 == 4)) {
        texts.titleKey = "path_title2";
        texts.stepsKey = "path_hint" + std::to_string(scene + 1);
        texts.stepsIsFormat = false;
        texts.nextKey = "path_next" + std::to_string(ownEnd ? scene + 1 : 5);
    }
    return texts;
}

int pathLevelNumber(int scene, int level, int firstScene) {
    // The number runs on through the group: scene 12 with first scene 10 and level 4 shows 2 * 30
    // + 5 = 65.
    if (scene >= 10 && scene < 35) return (scene - firstScene) * kPathSceneLevels + level + 1;
    return level + 1;
}

PathButtonState pathButtonState(int level, int openLevel, int steps, int par) {
    // The order matters: a level above the open one shows as locked even with steps stored, and a
    // solved one never shows as Next.
    if (level > openLevel) return PathButtonState::Locked;
    if (steps != 0)
        return steps <= par ? PathButtonState::SolvedInPar : PathButtonState::SolvedOverPar;
    return level == openLevel ? PathButtonState::Next : PathButtonState::Open;
}

PathRgb pathPageTint(int scene, int firstScene) {
    static constexpr PathRgb kGreen{10, 200, 5}, kBlue{25, 90, 250}, kYellow{230, 200, 5},
        kOrange{235, 135, 5}, kRed{235, 5, 5};
    static constexpr PathRgb kFirst[5] = {kGreen, kBlue, kYellow, kOrange, kRed};
    static constexpr PathRgb kMiddle[5] = {kRed, kGreen, kBlue, kYellow, kOrange};
    static constexpr PathRgb kLast[5] = {kOrange, kGreen, kBlue, kYellow, kRed};
    // Keeps the index inside the five tints when scene and firstScene do not belong together.
    const int d = std::clamp(scene - firstScene, 0, 4);
    if (scene < 10) return kFirst[d];
    if (scene < 35) return kMiddle[d];
    return kLast[d];
}

PathRgb pathSectionColour(int firstScene) {
    if (firstScene < 6) return {10, 200, 5};
    if (firstScene < 31) return {235, 5, 5};
    return {254, 142, 44};
}

PathRgb pathEndpointColour(int colour) {
    static constexpr PathRgb kColours[15] = {
        {253, 66, 71},   {40, 251, 144}, {254, 142, 44}, {243, 78, 200}, {25, 202, 231},
        {162, 82, 252},  {3, 15, 253},   {252, 251, 24}, {1, 255, 14},   {235, 237, 237},
        {145, 139, 139}, {115, 60, 60},  {27, 122, 112}, {88, 114, 249}, {250, 170, 125}};
    // Ids 0 and 1 have no endpoint colour; they and anything above 16 give black instead of an
    // index outside the table.
    if (colour < 2 || colour > 16) return {0, 0, 0};
    return kColours[colour - 2];
}

int pathPageAfterSwipe(int page, float dx, float visibleWidth) {
    // A drag shorter than 15% of the width, 108 units at 720, keeps the page.
    if (std::fabs(dx) < 0.15f * visibleWidth) return page;
    return dx < 0 ? std::min(page + 1, 4) : std::max(page - 1, 0);
}

bool pathPagerAtRest(float offsetX, float visibleWidth) {
    const int step = static_cast<int>(visibleWidth - 200);
    // The page step is 200 less than the width: 520 at 720, so -1040 is at rest. The fraction of
    // the offset is dropped first, and a step of 0 or less answers true before it could divide by
    // zero.
    return step <= 0 || static_cast<int>(offsetX) % step == 0;
}

int clampPathPage(int page) {
    return std::clamp(page, 0, 4);
}
int clampPathScene(int scene) {
    return std::clamp(scene, 0, kPathScenes - 1);
}
int clampPathLevel(int level) {
    return std::clamp(level, 0, kPathSceneLevels - 1);
}

}  // namespace path
