/*
 * Turns the two tile layers of a level into a checked SDMap. readSDMap tests presence, then size,
 * then each cell, and stops at the first problem with its reason in fault, so a caller gets a
 * complete map or none.
 */
#include "games/sudoku/rules/SDMap.h"

namespace sudoku {
namespace {

bool sized(const SDLayerData& layer) {
    // The id count is tested too, because the cell loop indexes ids without further checks.
    return layer.width == kSDSide && layer.height == kSDSide &&
           layer.ids.size() == static_cast<size_t>(kSDCells);
}

}  // namespace

std::optional<SDMap> readSDMap(const SDLayerData* problem, const SDLayerData* answer,
                               std::string& fault) {
    if (!problem || !answer) {
        fault = !problem ? "no layer \"Problem\"" : "no layer \"Answer\"";
        return std::nullopt;
    }
    if (!sized(*problem) || !sized(*answer)) {
        fault = "a layer is not 9 by 9";
        return std::nullopt;
    }
    SDMap map;
    for (int y = 0; y < kSDSide; ++y) {
        for (int x = 0; x < kSDSide; ++x) {
            const size_t at = static_cast<size_t>(y * kSDSide + x);
            const std::uint32_t given = problem->ids[at];
            const std::uint32_t solution = answer->ids[at];
            if (given > 9) {
                fault = "given id " + std::to_string(given) + " at (" + std::to_string(x) + ", " +
                        std::to_string(y) + ")";
                return std::nullopt;
            }
            // The answer is checked only where the cell is blank; under a given digit its id is
            // ignored and stored as 0.
            if (given == 0 && (solution < 1 || solution > 9)) {
                fault = "answer id " + std::to_string(solution) + " at (" + std::to_string(x) +
                        ", " + std::to_string(y) + ")";
                return std::nullopt;
            }
            // Layer rows count down from the top and map rows up from the bottom, so y = 0 becomes
            // row 8.
            const int row = kSDSide - 1 - y;
            map.problem[x][row] = static_cast<int>(given);
            map.answer[x][row] = given == 0 ? static_cast<int>(solution) : 0;
        }
    }
    return map;
}

std::string sdMapFileName(int level) {
    return "sd" + std::to_string(level + 1) + ".tmx";
}

}  // namespace sudoku
