#include "tools/pin_levels/PinLevelGenerator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>

#include "games/pin/rules/PinBot.h"
#include "tools/pin_levels/GivenPinLevels.h"

namespace pin_levels {

namespace {

using Random = std::mt19937;  // its output sequence is fixed by the standard
using pin::PinLevel;

constexpr int kAttempts = 60;
constexpr float kBotMargin = 10;

// Uniform in [0, 1), from the generator's raw output only (the standard's distributions may
// differ between libraries).
double unit(Random& random) {
    return static_cast<double>(random()) / 4294967296.0;
}

int between(Random& random, int low, int high) {
    if (high <= low) return low;
    return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
}

float halfSteps(double value) {
    return static_cast<float>(std::round(value * 2) / 2);
}

const PinLevel* givenRow(int number) {
    for (const GivenPinLevel& given : kGivenPinLevels)
        if (given.number == number) return &given.row;
    return nullptr;
}

// The types a free level may have: each feature enters where the given rows bring it in.
std::vector<int> eligibleTypes(int number) {
    if (number < 18) return {0};
    if (number < 38) return {0, 1};
    if (number < 62) return {0, 1, 2};
    if (number < 65) return {0, 1, 2, 3};
    if (number < 91) return {0, 1, 2, 3, 4};
    return {0, 1, 2, 3, 4, 6};
}

// The type of every level: the given ones fixed, the free ones drawn without replacement from
// what the type counts leave, among the types the level may have.
std::vector<int> levelTypes(Random& random) {
    int left[pin::kPinTypeCount];
    std::copy(std::begin(pin::kPinTypeLevels), std::end(pin::kPinTypeLevels), left);
    for (const GivenPinLevel& given : kGivenPinLevels) --left[given.row.type];
    std::vector<int> types(pin::kPinLevelCount + 1, -1);
    for (int number = 1; number <= pin::kPinLevelCount; ++number) {
        if (const PinLevel* row = givenRow(number)) {
            types[number] = row->type;
            continue;
        }
        const std::vector<int> eligible = eligibleTypes(number);
        int total = 0;
        for (int type : eligible) total += left[type];
        if (total == 0) throw std::runtime_error("the type counts leave no type for a level");
        int pick = static_cast<int>(random() % static_cast<unsigned>(total));
        for (int type : eligible) {
            if (pick < left[type]) {
                types[number] = type;
                --left[type];
                break;
            }
            pick -= left[type];
        }
    }
    for (int type = 0; type < pin::kPinTypeCount; ++type)
        if (left[type] != 0) throw std::runtime_error("the type counts are not met");
    return types;
}

// Start pins evenly round the circle: `count` of them, `rotation` apart.
void placeStartPins(PinLevel& row, int count) {
    row.count2 = count;
    row.rotation = count >= 2 ? static_cast<float>(std::floor(720.0 / count) / 2) : 0;
}

// Slow bands (and for the swinging type swing bands) that exist and never meet; false when
// the band width allows none.
bool chooseBands(PinLevel& row, Random& random) {
    const int last = pin::pinLastBand(row.rotation);
    std::vector<std::pair<int, int>> choices;  // change speed, change direction
    for (int cs = 2; cs <= std::min(11, last + 1); ++cs) {
        if (!pin::pinSwings(row.type)) {
            choices.emplace_back(cs, 0);
            continue;
        }
        for (int cd = 1; cd <= std::min(8, last); ++cd) {
            if (static_cast<float>(cd) * row.rotation < 180) continue;
            bool meets = false;
            for (int band = cd; band <= last; band += cd)
                meets = meets || pin::pinIsSlowBand(band, cs);
            if (!meets) choices.emplace_back(cs, cd);
        }
    }
    if (choices.empty()) return false;
    const auto [cs, cd] = choices[random() % choices.size()];
    row.changeSpeed = cs;
    row.changeDirection = cd;
    row.time2 = std::min(15.0f, halfSteps(row.time1 + 3 + 4 * unit(random)));
    return true;
}

// Degrees the queue pins keep apart at least, widest on the first levels.
float roomSpacing(int number) {
    return static_cast<float>(std::max(10.0, 22.0 - 12.0 * (number - 1) / 120.0));
}

// A candidate row of `type` for level `number`, before the bot has played it.
PinLevel drawRow(int number, int type, Random& random) {
    const double p = (number - 1) / static_cast<double>(pin::kPinLevelCount - 1);
    PinLevel row;
    row.type = type;
    row.direction = random() % 2 == 0 ? 1 : -1;
    row.speed = number >= 151 && unit(random) < 0.3 ? 0.3f : 0.1f;
    const double fastest = pin::pinFlipsAtShot(type) ? 3.0 : 2.5;
    row.time1 = halfSteps(std::clamp(6.0 - 3.0 * p + (unit(random) - 0.5), fastest, 8.0));

    if (pin::pinChecksSpeed(type)) {
        placeStartPins(row, between(random, 2, 3 + static_cast<int>(5 * p)));
        if (!chooseBands(row, random)) placeStartPins(row, 2), chooseBands(row, random);
    } else {
        const bool empty = unit(random) < 0.2;
        placeStartPins(row, empty ? 0 : between(random, 2, 3 + static_cast<int>(10 * p)));
    }

    const int room = std::min(36, pin::pinRoom(row, roomSpacing(number)));
    const double share = std::clamp(0.3 + 0.55 * p + 0.2 * (unit(random) - 0.5), 0.2, 0.95);
    row.count1 = std::clamp(static_cast<int>(std::round(room * share)), 1, room);
    row.count1 = std::max(row.count1, std::min(room, 3));
    return row;
}

// A row the bot wins, with the countdown set from the time it took: more in hand on early
// levels. False when the candidate cannot be made one.
bool finishRow(PinLevel& row, int number) {
    if (pin::pinCountsDown(row.type)) row.time = 25;  // room to measure the bot's time
    if (!pin::pinLevelFaults(row, number).empty()) return false;
    const pin::PinBotRun run = pin::playPinLevel(row, kBotMargin);
    if (!run.won) return false;
    if (pin::pinCountsDown(row.type)) {
        const double p = (number - 1) / static_cast<double>(pin::kPinLevelCount - 1);
        // The countdown reaches 0 at 0.5 + (time - 1) seconds.
        const double needed = run.frames * pin::kPinFrameSeconds;
        const double inHand = 6.0 - 4.0 * p;
        row.time = static_cast<int>(std::ceil(needed + 0.5 + inHand));
        row.time = std::max({row.time, static_cast<int>(std::ceil(row.time1)),
                             static_cast<int>(std::ceil(0.7 * row.count1))});
        if (row.time > 25) return false;
        if (!pin::pinLevelFaults(row, number).empty()) return false;
        if (!pin::playPinLevel(row, kBotMargin).won) return false;
    }
    return true;
}

PinLevel makeRow(int number, int type, Random& random) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        PinLevel row = drawRow(number, type, random);
        // A countdown that is too short for the queue: fewer pins next time round.
        for (int tries = 0; tries < 8; ++tries) {
            PinLevel trial = row;
            if (finishRow(trial, number)) return trial;
            if (row.count1 <= 1) break;
            row.count1 = std::max(1, row.count1 * 3 / 4);
        }
    }
    throw std::runtime_error("no winnable row for level " + std::to_string(number));
}

std::string number(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    std::string out(text, end);
    if (out.find('.') == std::string::npos) out += ".0";
    return out + "f";
}

template <typename F>
void writeTable(std::ostringstream& out, const char* type, const char* name, F value) {
    out << "inline constexpr " << type << " " << name << "[" << pin::kPinTableSize << "] = {\n";
    for (int row = 0; row < pin::kPinLevelCount; row += 20) {
        out << "   ";
        for (int i = row; i < row + 20; ++i) out << " " << value(i) << ",";
        out << "  // " << row + 1 << "\n";
    }
    out << "};\n\n";
}

}  // namespace

std::vector<PinLevel> generateLevels() {
    Random random(kPinLevelSeed);
    const std::vector<int> types = levelTypes(random);
    std::vector<PinLevel> levels;
    for (int number = 1; number <= pin::kPinLevelCount; ++number) {
        if (const PinLevel* row = givenRow(number)) {
            levels.push_back(*row);
            continue;
        }
        levels.push_back(makeRow(number, types[number], random));
    }
    return levels;
}

std::string levelHeader(const std::vector<PinLevel>& levels) {
    std::ostringstream out;
    out << "#pragma once\n"
        << "// GENERATED by tools/pin_levels with seed " << kPinLevelSeed
        << "; do not edit by hand.\n"
        << "// Regenerate:\n"
        << "//   cmake --build build --target pin_levels\n"
        << "//   build/tools/pin_levels/pin_levels data/PinLevels.h\n"
        << "//\n"
        << "// Pin circle levels: entry level - 1 of each table describes level 1 .. 300 (the\n"
        << "// meaning of each table is that of pin::PinLevel's field of the same name); entries\n"
        << "// 300 .. 499 are 0 and never read.\n\n"
        << "#include <cstdint>\n\n"
        << "namespace pin {\n\n"
        << "// clang-format off\n";
    auto at = [&levels](int i) -> const PinLevel& { return levels[static_cast<size_t>(i)]; };
    auto integer = [](int v) { return std::to_string(v); };
    writeTable(out, "std::int32_t", "kPinType", [&](int i) { return integer(at(i).type); });
    writeTable(out, "std::int32_t", "kPinCount1", [&](int i) { return integer(at(i).count1); });
    writeTable(out, "std::int32_t", "kPinCount2", [&](int i) { return integer(at(i).count2); });
    writeTable(out, "std::int32_t", "kPinDirection",
               [&](int i) { return integer(at(i).direction); });
    writeTable(out, "float", "kPinRotation", [&](int i) { return number(at(i).rotation); });
    writeTable(out, "std::int32_t", "kPinTime", [&](int i) { return integer(at(i).time); });
    writeTable(out, "float", "kPinTime1", [&](int i) { return number(at(i).time1); });
    writeTable(out, "float", "kPinTime2", [&](int i) { return number(at(i).time2); });
    writeTable(out, "float", "kPinSpeed", [&](int i) { return number(at(i).speed); });
    writeTable(out, "std::int32_t", "kPinChangeSpeed",
               [&](int i) { return integer(at(i).changeSpeed); });
    writeTable(out, "std::int32_t", "kPinChangeDirection",
               [&](int i) { return integer(at(i).changeDirection); });
    out << "// clang-format on\n\n}  // namespace pin\n";
    return out.str();
}

}  // namespace pin_levels
