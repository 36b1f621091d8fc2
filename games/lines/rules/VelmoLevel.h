#pragma once
// The level mode: each level's target, the play towards it, its stars and the progress they
// open.

#include <array>
#include <ostream>
#include <utility>

#include "games/lines/rules/VelmoLines.h"

namespace lines {

inline int levelIndex(int scene, int level) {
    return scene * 20 + level;
}

// One row of the level tables.
struct VelmoLevelGoal {
    int index = 0;
    int type = 0;  // 1 score, 2 one colour, 3 two colours, 4 score and one colour
    int score = 0;
    int colour1 = 0;
    int count1 = 0;
    int colour2 = 0;
    int count2 = 0;
    std::array<int, 3> starAt{};  // points earned for one, two and three stars

    // The row of `index`; an index outside 0 to 59 gives a goal of type 0, which never wins.
    static VelmoLevelGoal of(int index);
    bool showsScore() const { return type == 1 || type == 4; }
    bool showsCount1() const { return type >= 2 && type <= 4; }
    bool showsCount2() const { return type == 3; }
    // The highest k whose threshold the points reach, else 0.
    int starsFor(int earned) const;
    bool operator==(const VelmoLevelGoal&) const = default;
};
std::ostream& operator<<(std::ostream& out, const VelmoLevelGoal& goal);

// A level in play: what is still to do and the points earned.
class VelmoLevelPlay {
  public:
    // A fresh start: the whole target still to do, nothing earned.
    explicit VelmoLevelPlay(const VelmoLevelGoal& goal);
    // A kept level; negative kept values count as 0.
    VelmoLevelPlay(const VelmoLevelGoal& goal, int remainingScore, int earned, int count1,
                   int count2);

    // Points of a clearing or a hammer blow: the remaining score falls, never below 0.
    void addPoints(int points);
    // `n` balls of `colour` cleared: a count of that target colour falls, never below 0.
    // Colours that are no target of the level change nothing.
    void clearBalls(int colour, int n);
    // A whole clearing: its points and its balls colour by colour.
    void apply(const VelmoClearing& clearing);

    bool isWon() const;
    int stars() const { return goal_.starsFor(earned_); }

    const VelmoLevelGoal& goal() const { return goal_; }
    int remainingScore() const { return remainingScore_; }
    int earned() const { return earned_; }
    int count1() const { return count1_; }
    int count2() const { return count2_; }
    bool operator==(const VelmoLevelPlay&) const = default;

  private:
    VelmoLevelGoal goal_;
    int remainingScore_;
    int earned_;
    int count1_;
    int count2_;
};
std::ostream& operator<<(std::ostream& out, const VelmoLevelPlay& play);

// Progress across the sixty levels, as the model keeps it.
struct VelmoProgress {
    std::array<int, 4> openLevel{-1, -1, -1, -1};  // highest open level per scene, -1 none
    std::array<int, 80> stars{};                   // best stars per level index
    int totalStars = 0;

    bool isOpen(int scene, int level) const;
    // The first visit of the level map opens the first level.
    void openFirst();
    // A win with `won` stars: a first win stores them and opens the next level (or the next
    // scene's first level after level 19; nothing after the last level); a better win adds
    // only the difference to the total; an equal or worse one changes nothing.
    void recordWin(int scene, int level, int won);
    bool operator==(const VelmoProgress&) const = default;
};
std::ostream& operator<<(std::ostream& out, const VelmoProgress& progress);

// The level after (scene, level); after the last one the first.
std::pair<int, int> nextLevel(int scene, int level);

}  // namespace lines
