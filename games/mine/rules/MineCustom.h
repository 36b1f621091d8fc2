#pragma once
// Board sizes: the presets, the custom size and its bounds, and the slider rules of the
// difficulty page.

#include <cstdint>
#include <iosfwd>

namespace mine {

inline constexpr std::int32_t kCustomLevel = 3;
inline constexpr std::int32_t kCustomMinWidth = 9;
inline constexpr std::int32_t kCustomMaxWidth = 30;
inline constexpr std::int32_t kCustomMinHeight = 9;
inline constexpr std::int32_t kCustomMaxHeight = 24;
inline constexpr std::int32_t kCustomMinMines = 10;

struct MineSize {
    std::int32_t rows = 0;
    std::int32_t cols = 0;
    std::int32_t mines = 0;
    bool operator==(const MineSize&) const = default;
};

// The custom board as stored: width (columns), height (rows) and mines.
struct MineCustom {
    std::int32_t width = 12;
    std::int32_t height = 12;
    std::int32_t mines = 20;

    // (width - 5) x (height - 5): 16 for 9 x 9, 475 for 30 x 24.
    static std::int32_t maxMines(std::int32_t width, std::int32_t height);

    // Slider moves: the value is clamped into the slider's range and its whole part stored.
    // A smaller width or height lowers the mines to the new maximum; a larger one leaves them.
    void setWidth(double sliderValue);
    void setHeight(double sliderValue);
    void setMines(double sliderValue);

    // The stored values brought into their bounds; a settings file can hold anything, and a
    // mine count at or above the cell count would leave the placement no free cell.
    MineCustom sanitized() const;

    bool operator==(const MineCustom&) const = default;
};

// A stored difficulty outside 0 .. 3 counts as the first preset.
std::int32_t sanitizedLevel(std::int32_t level);

// The board of a difficulty: a preset row, or the (sanitized) custom size for level 3.
MineSize boardSize(std::int32_t level, const MineCustom& custom);

std::ostream& operator<<(std::ostream& out, const MineSize& size);
std::ostream& operator<<(std::ostream& out, const MineCustom& custom);

}  // namespace mine
