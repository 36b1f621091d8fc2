/*
 * Works out which changes a won level brings and which level follows it, from its arguments alone,
 * so the caller applies the result to any stored progress.
 */
#include "games/tile/rules/TileProgress.h"

namespace tile {

TileWinRecord recordTileWin(int scene, int level, int score, int best) {
    TileWinRecord record;
    if (best != 0) {
        if (score > best) {
            record.writeBest = true;
            // Adds just the gain: a best of 300 beaten by 450 gives 150, so the total counts the
            // level's best score once.
            record.totalScoreDelta = score - best;
        }
        return record;
    }
    record.writeBest = true;
    record.totalScoreDelta = score;
    if (level < kTileLevelsPerScene - 1) {
        record.openScene = scene;
        record.openLevel = level + 1;
    } else if (scene < kTileScenes - 1) {
        record.openScene = scene + 1;
        record.openLevel = 0;
        record.unlocksScene = true;
    }
    return record;
}

TileLevelRef nextTileLevel(int scene, int level) {
    if (level < kTileLevelsPerScene - 1) return {scene, level + 1};
    return {scene < kTileScenes - 1 ? scene + 1 : 0, 0};
}

}  // namespace tile
