#pragma once
// The tray: picked tiles in slot order, tiles of one kind side by side, three of a kind
// clearing. Seven slots, eight after the video reward.

#include <iosfwd>
#include <optional>
#include <vector>

namespace tile {

struct TrayTile {
    int id = 0;
    int kind = 0;
    bool operator==(const TrayTile&) const = default;
};

class TileTray {
  public:
    static constexpr int kSlots = 7;

    int capacity() const { return capacity_; }
    void setCapacity(int slots) { capacity_ = slots; }

    const std::vector<TrayTile>& slots() const { return slots_; }
    int size() const { return static_cast<int>(slots_.size()); }
    bool isEmpty() const { return slots_.empty(); }
    bool contains(int id) const;
    // Slot of a tile, or -1.
    int slotOf(int id) const;
    // Tiles of one kind in the tray.
    int countOf(int kind) const;

    // A picked tile joins its kind right after the last tile of it (the tiles to its right
    // make room), or goes to the end; returns its slot.
    int insert(const TrayTile& tile);
    // The hint puts its tiles at the end of the list.
    void append(const TrayTile& tile) { slots_.push_back(tile); }
    void remove(int id);

    // The first kind, scanning from slot 0, of which the tray holds exactly three: their ids
    // in slot order.
    std::optional<std::vector<int>> findTriple() const;

    bool operator==(const TileTray&) const = default;

  private:
    int capacity_ = kSlots;
    std::vector<TrayTile> slots_;
};

std::ostream& operator<<(std::ostream& out, const TileTray& tray);

}  // namespace tile
