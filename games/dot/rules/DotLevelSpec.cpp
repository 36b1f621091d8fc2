/*
 * Reads the packed decimal numbers of a level and checks a whole spec against the rules it must
 * keep. Type digits and needs are unpacked by arithmetic alone, so a malformed number still
 * decodes to something and the checker has to reject it. The checker gathers readable messages
 * instead of stopping at the first, except that a bad size or count ends it early because later
 * steps index by those values. An empty list means that no rule was broken.
 */
#include "games/dot/rules/DotLevelSpec.h"

#include <algorithm>
#include <set>

namespace dot {

// Peels digits from the most significant end, so 123600 gives 1, 2, 3, 6, 0, 0. A shorter number
// gets leading zeros.
std::array<int, 6> DotLevelSpec::typeArray() const {
    std::array<int, 6> digits{};
    int divisor = 100000;
    for (int k = 0; k < 6; ++k) {
        digits[k] = (type / divisor) % 10;
        divisor /= 10;
    }
    return digits;
}

// The thousands digit is the kind and the rest is the count: 6003 is kind 6, count 3. With five
// digits the excess stays in the count, so 12005 gives kind 2 and count 10005, which
// dotLevelFaults() rejects as above 999.
DotTarget decodeNeed(int need) {
    const int kind = (need / 1000) % 10;
    return {kind, need - kind * 1000};
}

std::vector<DotTarget> DotLevelSpec::targets() const {
    std::vector<DotTarget> list;
    // need holds five entries, so a count of 7 reads five and a negative one reads none.
    const int used = std::clamp(count, 0, 5);
    for (int i = 0; i < used; ++i) list.push_back(decodeNeed(need[i]));
    return list;
}

namespace {

bool inside(const DotLevelSpec& s, int r, int c) {
    return r >= 0 && c >= 0 && r < s.rows && c < s.cols;
}

// Code 0, a random cell, counts as a colour here as well as the fixed colours 1 to 5.
bool isColourCode(int v) {
    return v >= 0 && v <= 5;
}

}  // namespace

std::vector<std::string> dotLevelFaults(const DotLevelSpec& s) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& text) { faults.push_back(text); };
    if (s.rows < 3 || s.rows > 8 || s.cols < 3 || s.cols > 8) fault("board size out of range");
    if (s.moves < 15 || s.moves > 50) fault("moves out of range");
    if (s.typeCount < 2 || s.typeCount > 6) fault("type count out of range");
    if (s.sink < 0 || s.sink > 3) fault("anchor limit out of range");
    if (s.count < 1 || s.count > 5) fault("target count out of range");
    // The checks below use typeCount as an index and rows and cols as bounds, so they run only
    // once these values are in range.
    if (!faults.empty()) return faults;

    // Types: the used digits distinct colours, an anchor 6 only last and only with a limit.
    const auto digits = s.typeArray();
    if (s.type < 100000 || s.type > 999999) fault("type is not six digits");
    std::set<int> used;
    for (int k = 0; k < 6; ++k) {
        const int d = digits[k];
        // Positions past typeCount must hold 0: with typeCount 3, 123000 passes and 123400 does
        // not.
        if (k >= s.typeCount) {
            if (d != 0) fault("digit beyond the type count");
            continue;
        }
        const bool last = k == s.typeCount - 1;
        // A 6 passes only as the last used digit with sink above 0; other digits must be 1 to 5.
        if (d == 6 ? !(last && s.sink > 0) : (d < 1 || d > 5)) fault("bad type digit");
        if (!used.insert(d).second) fault("repeated type digit");
    }
    const bool anchorsRefill = digits[s.typeCount - 1] == 6;
    if (s.sink > 0 && !anchorsRefill) fault("anchor limit without the anchor type");
    if (!anchorsRefill && s.typeCount > 5) fault("six colours");
    std::set<int> colours(used.begin(), used.end());
    // The 6 is taken out so that only real colours are counted: digits 2 and 6 leave one colour,
    // which is too few.
    colours.erase(6);
    if (colours.size() < 2) fault("fewer than two colours refill");

    // Layout and ice.
    int anchors = 0;
    int iceCells = 0;
    std::array<int, 10> fixedDots{};
    for (int r = 0; r < kDotSide; ++r) {
        for (int c = 0; c < kDotSide; ++c) {
            const int v = s.layout[r][c];
            const int ice = s.ice[r][c];
            // Unused cells of the 8 x 8 arrays must stay 0 in both layout and ice.
            if (!inside(s, r, c)) {
                if (v != 0 || ice != 0) fault("cell outside the board is used");
                continue;
            }
            if (v < -1 || v == 7 || v > 9) fault("bad layout code");
            if (ice != 0 && ice != 1) fault("bad ice code");
            if (ice == 1) {
                if (v == kLayoutBlank || v == kLayoutBlock || v == kLayoutAnchor)
                    fault("ice on a blank, block or anchor");
                ++iceCells;
            }
            if (v == kLayoutAnchor) ++anchors;
            if (v >= 1 && v <= 5) ++fixedDots[v];
        }
    }

    // Targets: kinds distinct, counts positive, the anchor target first, unused needs zero.
    std::set<int> kinds;
    // -1 means that the level has no such target, which the comparisons below treat like a need of
    // nothing.
    int iceNeed = -1;
    int anchorNeed = -1;
    for (int i = 0; i < 5; ++i) {
        if (i >= s.count) {
            if (s.need[i] != 0) fault("need beyond the target count");
            continue;
        }
        const DotTarget t = decodeNeed(s.need[i]);
        if (t.kind < 1 || t.kind > 7 || t.count < 1 || t.count > 999) fault("bad need");
        if (!kinds.insert(t.kind).second) fault("repeated target kind");
        if (t.kind == kKindAnchor) {
            if (i != 0) fault("anchor target is not the first");
            anchorNeed = t.count;
        }
        if (t.kind == kKindIce) iceNeed = t.count;
        // A colour absent from the refill can still be a target if the layout holds enough fixed
        // dots of it: need 4003 without a 4 in the type takes three dots of code 4.
        if (t.kind >= 1 && t.kind <= 5 && !colours.count(t.kind) && t.count > fixedDots[t.kind])
            fault("colour target of a colour that never comes");
    }
    // Both sides must agree: ice without a target and a target without ice are equally wrong.
    if ((iceNeed > 0) != (iceCells > 0)) fault("ice cells without an ice target or the reverse");
    if (iceNeed > iceCells) fault("ice target above the ice cells");
    // With sink at 0 no anchor is refilled, so the target cannot exceed those placed in the
    // layout.
    if (anchorNeed > 0 && s.sink == 0 && anchorNeed > anchors) fault("too few anchors");
    if (anchorNeed > 0 && s.sink == 0 && anchors == 0) fault("anchor target without anchors");

    // Anchor exits: in every column an anchor can reach, the lowest non-blank cell is in rows
    // 0 .. 2 with blanks beneath, and no block stands in the column.
    if (anchors > 0 || anchorsRefill) {
        for (int c = 0; c < s.cols; ++c) {
            // Counts the blanks at the foot of the column. A wholly blank column ends with lowest
            // equal to rows and passes, as no anchor can stand in it.
            int lowest = 0;
            while (lowest < s.rows && s.layout[lowest][c] == kLayoutBlank) ++lowest;
            bool block = false;
            for (int r = 0; r < s.rows; ++r) block = block || s.layout[r][c] == kLayoutBlock;
            if (lowest > 2 && lowest < s.rows) fault("anchor column without a way out");
            if (block) fault("block in an anchor level");
        }
    }

    // A pair must be possible: two neighbouring colour cells and a colour of two dots.
    int colourCells = 0;
    bool neighbours = false;
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.cols; ++c) {
            if (!isColourCode(s.layout[r][c])) continue;
            ++colourCells;
            // Looking only up and right is enough, since a neighbouring pair is met from its lower
            // or left cell.
            if ((inside(s, r + 1, c) && isColourCode(s.layout[r + 1][c])) ||
                (inside(s, r, c + 1) && isColourCode(s.layout[r][c + 1])))
                neighbours = true;
        }
    }
    // Having more cells than colours forces a repeat: with three refill colours, three cells fail
    // and four pass, because among four dots of those colours two must match.
    if (!neighbours || colourCells <= static_cast<int>(colours.size()))
        fault("no pair can be made");
    return faults;
}

}  // namespace dot
