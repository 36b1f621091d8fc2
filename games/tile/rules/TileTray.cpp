/*
 * Keeps the picked tiles in one vector whose index is the slot, so inserting or removing a tile
 * shifts those to its right. Single tiles are found by id, groups and triples by kind.
 */
#include "games/tile/rules/TileTray.h"

#include <algorithm>
#include <ostream>

namespace tile {

bool TileTray::contains(int id) const {
    return slotOf(id) >= 0;
}

int TileTray::slotOf(int id) const {
    for (int i = 0; i < size(); ++i) {
        if (slots_[i].id == id) return i;
    }
    return -1;
}

int TileTray::countOf(int kind) const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(),
                                          [kind](const TrayTile& t) { return t.kind == kind; }));
}

int TileTray::insert(const TrayTile& tile) {
    // Scanning from the right meets the last tile of the kind first: kinds 1 1 2 joined by another
    // 1 become 1 1 1 2, and the result is slot 2.
    for (int i = size() - 1; i >= 0; --i) {
        if (slots_[i].kind == tile.kind) {
            slots_.insert(slots_.begin() + i + 1, tile);
            return i + 1;
        }
    }
    slots_.push_back(tile);
    return size() - 1;
}

void TileTray::remove(int id) {
    const int slot = slotOf(id);
    // An id that is not in the tray leaves it unchanged.
    if (slot >= 0) slots_.erase(slots_.begin() + slot);
}

std::optional<std::vector<int>> TileTray::findTriple() const {
    for (int a = 0; a + 1 < size(); ++a) {
        std::vector<int> ids;
        for (int j = a; j < size(); ++j) {
            if (slots_[j].kind == slots_[a].kind) ids.push_back(slots_[j].id);
        }
        if (ids.size() == 3) return ids;
    }
    return std::nullopt;
}

std::ostream& operator<<(std::ostream& out, const TileTray& tray) {
    out << "[";
    for (int i = 0; i < tray.size(); ++i) {
        out << (i ? " " : "") << tray.slots()[i].kind << "#" << tray.slots()[i].id;
    }
    return out << "] of " << tray.capacity();
}

}  // namespace tile
