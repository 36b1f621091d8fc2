#pragma once
// How scores are written and where the high-score row sits beside them.

#include <cstdint>
#include <optional>
#include <string>

#include "data/HexTables.h"

namespace hex {

// The grouped form: "2 500", "1 234 567"; below 1000, negative, or from 1 000 000 000 on, plain.
std::string groupedNumber(int32_t n);

// The offsets of the high-score row for a high score of n; nothing from 100 000 000 on, where
// the label and icon keep their places.
std::optional<HexHighRowStep> highRowOffsets(int32_t n);

}  // namespace hex
