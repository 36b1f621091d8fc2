#pragma once
// What a won level records and opens, and how levels follow one another. Five scenes of
// sixty levels; a best score of 0 means the level was never won.

namespace tile {

inline constexpr int kTileScenes = 5;
inline constexpr int kTileLevelsPerScene = 60;

// The level's number shown to the player, 1 to 300.
inline constexpr int tileLevelNumber(int scene, int level) {
    return scene * kTileLevelsPerScene + level + 1;
}

struct TileWinRecord {
    bool writeBest = false;  // store `score` as the level's best
    int totalScoreDelta = 0;
    // Open this level of that scene (-1: nothing opens).
    int openScene = -1;
    int openLevel = -1;
    bool unlocksScene = false;  // `openScene` is newly the highest scene
    bool operator==(const TileWinRecord&) const = default;
};

// A win with `score` of a level whose best so far is `best`. A first win opens the next
// level, or after level 59 the next scene's first; a later win only raises the best.
TileWinRecord recordTileWin(int scene, int level, int score, int best);

struct TileLevelRef {
    int scene = 0;
    int level = 0;
    bool operator==(const TileLevelRef&) const = default;
};

// The won overlay's next level: the next in the scene, after level 59 the next scene's first,
// after the last level the very first.
TileLevelRef nextTileLevel(int scene, int level);

}  // namespace tile
