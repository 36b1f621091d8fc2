/*
 * Turns the level tables into goals, tracks play towards them and records what wins open. A
 * VelmoLevelPlay starts from a goal or from kept values; each clearing goes through apply, which
 * lowers the remaining score and the target counts, after which isWon and stars read the result.
 * VelmoProgress takes the star number of a win and updates the best stars, the total and the open
 * levels together.
 */
#include "games/lines/rules/VelmoLevel.h"

#include <algorithm>

#include "data/LinesLevels.h"

namespace lines {

VelmoLevelGoal VelmoLevelGoal::of(int index) {
    VelmoLevelGoal goal;
    goal.index = index;
    if (index < 0 || index >= kLevelCount) return goal;
    goal.type = kLevelType[index];
    goal.score = kLevelScore[index];
    goal.colour1 = kChessType1[index];
    goal.count1 = kChessCount1[index];
    goal.colour2 = kChessType2[index];
    goal.count2 = kChessCount2[index];
    goal.starAt = {kLevelStar1[index], kLevelStar2[index], kLevelStar3[index]};
    return goal;
}

// The loop keeps the last threshold reached: with stars at 100, 200 and 300 points, 250 earned
// gives 2.
int VelmoLevelGoal::starsFor(int earned) const {
    int stars = 0;
    for (int k = 0; k < 3; ++k) {
        if (earned >= starAt[k]) stars = k + 1;
    }
    return stars;
}

std::ostream& operator<<(std::ostream& out, const VelmoLevelGoal& goal) {
    return out << "level " << goal.index << " type " << goal.type << " score " << goal.score
               << " colour " << goal.colour1 << " x" << goal.count1 << " colour " << goal.colour2
               << " x" << goal.count2 << " stars at " << goal.starAt[0] << "/" << goal.starAt[1]
               << "/" << goal.starAt[2];
}

VelmoLevelPlay::VelmoLevelPlay(const VelmoLevelGoal& goal)
    : VelmoLevelPlay(goal, goal.score, 0, goal.count1, goal.count2) {}

VelmoLevelPlay::VelmoLevelPlay(const VelmoLevelGoal& goal, int remainingScore, int earned,
                               int count1, int count2)
    : goal_(goal),
      remainingScore_(std::max(remainingScore, 0)),
      earned_(std::max(earned, 0)),
      count1_(std::max(count1, 0)),
      count2_(std::max(count2, 0)) {}

// The remaining score stops at 0 but earned points go on in full: with 10 remaining, 24 points
// leave 0 and still add 24 towards the stars.
void VelmoLevelPlay::addPoints(int points) {
    remainingScore_ = std::max(remainingScore_ - points, 0);
    earned_ += points;
}

void VelmoLevelPlay::clearBalls(int colour, int n) {
    if (goal_.showsCount1() && colour == goal_.colour1) count1_ = std::max(count1_ - n, 0);
    if (goal_.showsCount2() && colour == goal_.colour2) count2_ = std::max(count2_ - n, 0);
}

// Points come from the clearing's total, not from its balls, as a ball shared by two runs scores
// twice but counts once towards a target.
void VelmoLevelPlay::apply(const VelmoClearing& clearing) {
    addPoints(clearing.total);
    for (int colour = 1; colour <= kMaxColours; ++colour) {
        if (const int n = clearing.countOf(colour)) clearBalls(colour, n);
    }
}

// Just the parts the goal type names are tested, so a type 2 level is won on its count whatever
// the score.
bool VelmoLevelPlay::isWon() const {
    switch (goal_.type) {
        case 1:
            return remainingScore_ == 0;
        case 2:
            return count1_ == 0;
        case 3:
            return count1_ == 0 && count2_ == 0;
        case 4:
            return remainingScore_ == 0 && count1_ == 0;
        default:
            return false;
    }
}

std::ostream& operator<<(std::ostream& out, const VelmoLevelPlay& play) {
    return out << "level " << play.goal().index << ": remaining " << play.remainingScore()
               << " earned " << play.earned() << " counts " << play.count1() << "/"
               << play.count2();
}

bool VelmoProgress::isOpen(int scene, int level) const {
    if (scene < 0 || scene >= kSceneCount) return false;
    return level >= 0 && level <= openLevel[scene];
}

void VelmoProgress::openFirst() {
    if (openLevel[0] < 0) openLevel[0] = 0;
}

void VelmoProgress::recordWin(int scene, int level, int won) {
    if (scene < 0 || scene >= kSceneCount || level < 0 || level >= kLevelsPerScene) return;
    int& best = stars[levelIndex(scene, level)];
    // A best of 0 stands for not yet won, so a win stored with 0 stars leaves the next win to be
    // treated as a first one again.
    if (best == 0) {
        best = won;
        totalStars += won;
        // Opening never closes what is already open, so a first win of a level left behind
        // cannot lock later levels again.
        if (level < kLevelsPerScene - 1) {
            openLevel[scene] = std::max(openLevel[scene], level + 1);
        } else if (scene < kSceneCount - 1) {
            openLevel[scene + 1] = std::max(openLevel[scene + 1], 0);
        }
    } else if (won > best) {
        totalStars += won - best;
        best = won;
    }
}

std::ostream& operator<<(std::ostream& out, const VelmoProgress& progress) {
    return out << "open " << progress.openLevel[0] << "/" << progress.openLevel[1] << "/"
               << progress.openLevel[2] << " total stars " << progress.totalStars;
}

std::pair<int, int> nextLevel(int scene, int level) {
    if (level < kLevelsPerScene - 1) return {scene, level + 1};
    if (scene < kSceneCount - 1) return {scene + 1, 0};
    return {0, 0};
}

}  // namespace lines
