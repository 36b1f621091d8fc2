// The pin circle level tables: the given rows as they stand, the type counts, every row's
// rules, the unused entries, growing difficulty, and every level won by the bot through the
// game's own rules at 60 frames a second.

#include <gtest/gtest.h>

#include <numeric>

#include "data/PinLevels.h"
#include "games/pin/rules/PinBot.h"
#include "games/pin/rules/PinTables.h"

namespace pin {
namespace {

// Guards the pin level tables and the rules that read them. Selected rows are compared with fixed
// values, and then every level is read through pinLevelRow, which counts from 1, and passed to
// pinLevelFaults, which returns a text for each broken rule. Deliberately spoiled rows show that
// the fault check can fail. Last, the bot plays the levels, which ties the table values to what
// can really be won.
TEST(PinTables, GivenRowsStandAsTheyAre) {
    struct Given {
        int number;
        // The values stand in the order type, count1, count2, direction, rotation, time, time1,
        // time2, speed, changeSpeed, changeDirection.
        PinLevel row;
    };
    const Given given[] = {
        {1, {0, 6, 0, 1, 0, 0, 5, 0, 0.1f, 0, 0}},
        {2, {0, 6, 5, 1, 72, 0, 5, 0, 0.1f, 0, 0}},
        {3, {0, 6, 7, -1, 51.5f, 0, 5, 0, 0.1f, 0, 0}},
        {18, {1, 6, 5, 1, 72, 0, 4, 8, 0.1f, 3, 0}},
        {38, {2, 5, 5, 1, 72, 0, 4, 10, 0.1f, 3, 3}},
        {62, {3, 30, 0, 1, 0, 25, 6, 0, 0.1f, 0, 0}},
        {65, {4, 21, 5, 1, 72, 15, 4, 8, 0.1f, 2, 0}},
        {89, {5, 9, 8, 1, 45, 7, 3, 8, 0.1f, 4, 5}},
        {91, {6, 10, 15, 1, 24, 0, 6, 0, 0.1f, 0, 8}},
        {92, {7, 23, 2, -1, 180, 0, 5, 10, 0.1f, 2, 0}},
        {95, {8, 8, 10, 1, 36, 10, 4, 0, 0.1f, 0, 0}},
        {151, {0, 25, 0, -1, 0, 0, 6, 0, 0.3f, 0, 0}},
        {300, {0, 36, 0, 1, 0, 0, 3, 0, 0.1f, 0, 0}},
    };
    for (const Given& g : given) EXPECT_EQ(pinLevelRow(g.number), g.row) << "level " << g.number;
}

TEST(PinTables, TypeCountsRulesAndUnusedEntries) {
    int counts[kPinTypeCount] = {};
    for (int number = 1; number <= kPinLevelCount; ++number) {
        const PinLevel row = pinLevelRow(number);
        for (const std::string& fault : pinLevelFaults(row, number)) ADD_FAILURE() << fault;
        // The type is used as an index just below, so a value out of range must stop the test
        // before it writes outside the array.
        ASSERT_GE(row.type, 0);
        ASSERT_LT(row.type, kPinTypeCount);
        ++counts[row.type];
    }
    for (int type = 0; type < kPinTypeCount; ++type)
        EXPECT_EQ(counts[type], kPinTypeLevels[type]) << "type " << type;
    // Level numbers start at 1 and table entries at 0, so entry kPinLevelCount is the first one
    // past the last level.
    for (int i = kPinLevelCount; i < kPinTableSize; ++i) {
        const bool zero = kPinType[i] == 0 && kPinCount1[i] == 0 && kPinCount2[i] == 0 &&
                          kPinDirection[i] == 0 && kPinRotation[i] == 0 && kPinTime[i] == 0 &&
                          kPinTime1[i] == 0 && kPinTime2[i] == 0 && kPinSpeed[i] == 0 &&
                          kPinChangeSpeed[i] == 0 && kPinChangeDirection[i] == 0;
        EXPECT_TRUE(zero) << "entry " << i;
    }
}

TEST(PinTables, DifficultyGrowsWithTheLevel) {
    // Both ends are included, hence the + 1 in the divisor: levels 1 to 100 are 100 rows.
    auto mean = [](int first, int last, auto field) {
        double sum = 0;
        for (int n = first; n <= last; ++n) sum += field(pinLevelRow(n));
        return sum / (last - first + 1);
    };
    auto pins = [](const PinLevel& l) { return double(l.count1 + l.count2); };
    auto turn = [](const PinLevel& l) { return double(l.time1); };
    EXPECT_LT(mean(1, 100, pins), mean(101, 200, pins));
    EXPECT_LT(mean(101, 200, pins), mean(201, 300, pins));
    // Here the order is reversed, because time1 gets shorter as the levels get harder. Only the
    // first and last hundred are compared.
    EXPECT_GT(mean(1, 100, turn), mean(201, 300, turn));
}

TEST(PinRules, RowFaultsAreFound) {
    // This row has both changeSpeed and changeDirection set, so each case can break one field of
    // it. It is checked to be sound first, so that a fault found later comes from the spoiled
    // field.
    const PinLevel sound = pinLevelRow(38);
    ASSERT_TRUE(pinLevelFaults(sound, 38).empty());
    struct Case {
        const char* what;
        void (*spoil)(PinLevel&);
    };
    const Case cases[] = {
        {"no band width", [](PinLevel& l) { l.rotation = 0; }},
        {"too many pins", [](PinLevel& l) { l.count1 = 31; }},
        {"a slow swing band", [](PinLevel& l) { l.changeSpeed = 4; }},
        {"a swing that misses the rim", [](PinLevel& l) { l.changeDirection = 2; }},
        {"no slow band", [](PinLevel& l) { l.changeSpeed = 7; }},
        {"flight of 0.2 s", [](PinLevel& l) { l.speed = 0.2f; }},
        {"start pins past a turn", [](PinLevel& l) { l.count2 = 6; }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one spoiled field from hiding behind another.
        PinLevel row = sound;
        c.spoil(row);
        EXPECT_FALSE(pinLevelFaults(row, 38).empty()) << c.what;
    }
    PinLevel countdown = pinLevelRow(62);
    countdown.time = 20;  // 30 pins in 20 s
    EXPECT_FALSE(pinLevelFaults(countdown, 62).empty());
    // With no start pins, 360 / 10 = 36 pins fit. Five start pins 72 degrees apart leave room for
    // 6 more in each gap, as 7 spaces of 10 take 70, and that makes 30.
    EXPECT_EQ(pinRoom(pinLevelRow(1), 10), 36);
    EXPECT_EQ(pinRoom(pinLevelRow(2), 10), 30);
}

TEST(PinBot, WinsEveryLevel) {
    for (int number = 1; number <= kPinLevelCount; ++number) {
        const PinBotRun run = winPinLevel(pinLevelRow(number));
        EXPECT_TRUE(run.won) << "level " << number;
        EXPECT_GE(run.narrowest, kPinHitDegrees) << "level " << number;
        // The last level only has to be won by winPinLevel. Every earlier one must also be won by
        // playPinLevel with a value of 10.
        if (number != kPinLevelCount) {
            EXPECT_TRUE(playPinLevel(pinLevelRow(number), 10).won) << "level " << number;
        }
    }
}

}  // namespace
}  // namespace pin
