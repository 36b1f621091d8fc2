/*
 * Turns a reward kind into changes to the item counts, and reports through flags which counts
 * changed so the caller need not compare them.
 */
#include "games/tile/rules/TileItems.h"

#include "engine/base/Saturating.h"

namespace tile {

int tileRewardItem(int rewardKind) {
    switch (rewardKind) {
        case kTileRewardUndo:
            return 1;
        case kTileRewardHint:
            return 2;
        case kTileRewardShuffle:
            return 3;
        default:
            return 0;
    }
}

TileRewardGrant applyTileReward(int rewardKind, int amount, TileItemCounts& counts) {
    TileRewardGrant grant;
    switch (rewardKind) {
        case kTileRewardTraySlot:
            grant.eighthSlot = true;
            break;
        case kTileRewardUndo:
            counts.undo = engine::saturatingAdd(counts.undo, amount);
            grant.undoChanged = true;
            break;
        case kTileRewardHint:
            // An amount of 3 adds 5 hints. The extra 2 also goes through saturatingAdd, leaving no
            // plain int sum to overflow.
            counts.hint = engine::saturatingAdd(counts.hint, engine::saturatingAdd(amount, 2));
            grant.hintChanged = true;
            break;
        case kTileRewardShuffle:
            counts.reset = engine::saturatingAdd(counts.reset, amount);
            grant.resetChanged = true;
            break;
        default:
            // kTileRewardNone and unlisted numbers end here, and amount is ignored.
            counts.undo = engine::saturatingAdd(counts.undo, 1);
            counts.hint = engine::saturatingAdd(counts.hint, 1);
            counts.reset = engine::saturatingAdd(counts.reset, 1);
            grant.undoChanged = grant.hintChanged = grant.resetChanged = true;
            break;
    }
    return grant;
}

// Zero and negative counts both show "+".
std::string tileItemBadge(int count) {
    return count > 0 ? std::to_string(count) : "+";
}

}  // namespace tile
