#pragma once
// One dot-linking level as the tables hold it: board size, moves, piece types, anchor limit,
// targets and the two 8 x 8 boards (row 0 the bottom row). Plain data, so that the generator
// can build and check levels without the tables it writes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dot {

inline constexpr int kDotSide = 8;         // largest board side
inline constexpr int kDotLevels = 125;     // levels that hold data
inline constexpr int kDotTableSize = 500;  // entries of every table

// Layout codes of the tables.
inline constexpr int kLayoutRandom = 0;
inline constexpr int kLayoutBlank = -1;
inline constexpr int kLayoutAnchor = 6;
inline constexpr int kLayoutFire = 8;
inline constexpr int kLayoutBlock = 9;

// Target kinds beyond the colours 1 .. 5.
inline constexpr int kKindAnchor = 6;
inline constexpr int kKindIce = 7;

struct DotTarget {
    int kind = 0;
    int count = 0;
};

struct DotLevelSpec {
    int rows = 0;
    int cols = 0;
    int moves = 0;
    int typeCount = 0;
    int type = 0;               // six decimal digits, most significant first
    int sink = 0;               // anchor limit of the refill
    int count = 0;              // targets in use
    std::array<int, 5> need{};  // kind * 1000 + count
    std::array<std::array<int, kDotSide>, kDotSide> layout{};  // [row][col], row 0 bottom
    std::array<std::array<int, kDotSide>, kDotSide> ice{};

    // Digit k (0 .. 5) of `type`.
    std::array<int, 6> typeArray() const;
    // The first `count` needs decoded (a count outside 0 .. 5 is brought into range).
    std::vector<DotTarget> targets() const;
};

DotTarget decodeNeed(int need);

// Every way `spec` breaks the rules a level of the tables keeps (ranges, types, targets,
// anchors with a way out, ice if and only if an ice target, a colour pair possible).
std::vector<std::string> dotLevelFaults(const DotLevelSpec& spec);

}  // namespace dot
