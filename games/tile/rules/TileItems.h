#pragma once
// The item counts the game keeps between runs, and what a watched rewarded ad pays.

#include <string>

namespace tile {

inline constexpr int kTileItemStart = 6;  // each item's count at the first start
inline constexpr int kTileRewardAmount = 3;

// What the next rewarded ad pays for, recorded by the button that asked for it.
enum TileRewardKind {
    kTileRewardNone = 0,
    kTileRewardTraySlot = 1,  // the video button: an eighth tray slot
    kTileRewardUndo = 2,
    kTileRewardHint = 3,
    kTileRewardShuffle = 4,
};

// The offer overlay's own numbering of the item it shows ("tile_rewarded%d"): 1 undo,
// 2 hint, 3 shuffle; 0 for a kind that is not an item.
int tileRewardItem(int rewardKind);

struct TileItemCounts {
    int undo = kTileItemStart;
    int hint = kTileItemStart;
    int reset = kTileItemStart;  // the shuffle item
    bool operator==(const TileItemCounts&) const = default;
};

struct TileRewardGrant {
    bool eighthSlot = false;  // only a running play screen can take it
    bool undoChanged = false;
    bool hintChanged = false;
    bool resetChanged = false;
    bool operator==(const TileRewardGrant&) const = default;
};

// Pays a reward of `amount` for `rewardKind` into the counts: undo and shuffle `amount`, hint
// `amount` + 2, the video button's eighth slot, and one of each item for any other kind.
TileRewardGrant applyTileReward(int rewardKind, int amount, TileItemCounts& counts);

// The count on an item's badge: the number, or "+" when none is left.
std::string tileItemBadge(int count);

}  // namespace tile
