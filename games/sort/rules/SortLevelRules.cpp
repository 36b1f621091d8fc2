/*
 * Checks a starting board against the rules for levels and describes each breach in words.
 * `sortLevelFaults` makes one pass over the boxes, tallying balls by colour, and then judges the
 * tallies. It does not stop at the first fault, so an empty list means that the board passed every
 * check. Levels 0 and 1 are spared the checks on full boxes and on the filled-box count.
 */
#include "games/sort/rules/SortLevelRules.h"

#include <array>

namespace sort {

// Counts of 2 and 3 give -1 although they have a layout. From level 2 on such a board is always at
// fault, as no number of filled boxes equals -1.
int filledBoxesFor(int boxCount) {
    switch (boxCount) {
        case 5:
            return 3;
        case 7:
        case 8:
            return 5;
        case 9:
            return 7;
        case 10:
            return 8;
        case 11:
        case 12:
            return 9;
        case 14:
        case 15:
            return 12;
        default:
            return -1;
    }
}

std::vector<std::string> sortLevelFaults(const SortBoard& board, int level) {
    std::vector<std::string> faults;
    auto fault = [&](std::string text) { faults.push_back(std::move(text)); };
    const int n = board.boxCount();
    if (n > kMaxBoxes) fault("more than " + std::to_string(kMaxBoxes) + " boxes");
    // Indexed by the colour itself, so slot 0 stays unused.
    std::array<int, kMaxColour + 1> balls{};
    int filled = 0;
    bool seenEmpty = false;
    for (int i = 0; i < n; ++i) {
        const std::vector<int>& box = board.box(i);
        const std::string name = "box " + std::to_string(i);
        if (box.size() > kBoxCapacity) fault(name + " holds more than four balls");
        if (box.empty()) {
            seenEmpty = true;
            continue;
        }
        ++filled;
        // Reported for each filled box that follows a gap: filled, empty, filled, filled gives two
        // faults.
        if (seenEmpty) fault(name + " is filled after an empty box");
        if (i >= kTableBoxes) fault(name + " is beyond the table boxes");
        if (board.isBoxDone(i)) fault(name + " starts finished");
        if (level >= 2 && box.size() != kBoxCapacity) fault(name + " is not full");
        for (int colour : box) {
            // The range test also guards the index into `balls`; a colour outside it is reported
            // and left out of the tally.
            if (colour < 1 || colour > kMaxColour) {
                fault(name + " holds colour " + std::to_string(colour));
            } else {
                ++balls[colour];
            }
        }
    }
    int colours = 0;
    for (int colour = 1; colour <= kMaxColour; ++colour) {
        // A colour may be absent altogether, but one that appears must have exactly four balls.
        if (balls[colour] == 0) continue;
        ++colours;
        if (balls[colour] != kBoxCapacity) {
            fault("colour " + std::to_string(colour) + " has " + std::to_string(balls[colour]) +
                  " balls");
        }
    }
    if (level >= 2) {
        if (filled != filledBoxesFor(n)) {
            fault(std::to_string(filled) + " filled boxes of " + std::to_string(n));
        }
        if (colours != filled)
            fault(std::to_string(colours) + " colours in " + std::to_string(filled) +
                  " filled boxes");
    }
    return faults;
}

}  // namespace sort
