#pragma once
// One pin circle level as the eleven level tables describe it, what its type switches on, and
// the rules every row of the tables keeps (the level generator builds to them, the tests hold
// the tables to them).

#include <string>
#include <vector>

namespace pin {

inline constexpr int kPinLevelCount = 300;  // levels 1 .. 300
inline constexpr int kPinTableSize = 500;   // entries of each table; the rest are 0
inline constexpr int kPinQueuePlaces = 100;
// A pin within this many degrees of the landing place is hit by a landing pin.
inline constexpr float kPinHitDegrees = 8.5f;

struct PinLevel {
    int type = 0;
    int count1 = 0;           // pins in the queue
    int count2 = 0;           // start pins on the circle
    int direction = 1;        // +1 anticlockwise, -1 clockwise
    float rotation = 0;       // degrees between start pins; the width of a speed and swing band
    int time = 0;             // countdown seconds
    float time1 = 0;          // seconds a turn
    float time2 = 0;          // seconds a turn in a slow band
    float speed = 0;          // seconds of a pin's flight
    int changeSpeed = 0;      // period of the slow bands, 0 none
    int changeDirection = 0;  // period of the swing bands, 0 none
    bool operator==(const PinLevel&) const = default;
};

// What a level type switches on.
bool pinChecksSpeed(int type);  // slow bands: 1, 2, 4, 5, 7
bool pinSwings(int type);       // swing bands: 2, 5
bool pinFlipsAtShot(int type);  // 6, 7, 8
bool pinCountsDown(int type);   // 3, 4, 5, 8
inline constexpr int kPinTypeCount = 9;

// The band of the circle's first pin at `rotation` degrees, for a band width of `width`.
int pinBand(float rotation, float width);
// Bands a pin can be in: 0 .. the last band of the circle.
int pinLastBand(float width);
// Slow band: `band` not 0 and band + 1 a multiple of `period`.
bool pinIsSlowBand(int band, int period);
// Swing band: `band` not 0 and a multiple of `period`.
bool pinIsSwingBand(int band, int period);

// Queue pins a level has room for when every pin keeps `spacing` degrees from its neighbours
// (start pins included); 360 / spacing on an empty circle.
int pinRoom(const PinLevel& level, float spacing);

// Every way `level` (the row of level `number`) breaks the rules of the tables: the ranges,
// a band width where the speed is checked, start pins that fit on the circle, room for the
// queue, a countdown long enough, slow and swing bands that exist, are not skipped between two
// checks and never fall on one another. Empty when the row is sound.
std::vector<std::string> pinLevelFaults(const PinLevel& level, int number);

// The level type counts of the 300 levels.
inline constexpr int kPinTypeLevels[kPinTypeCount] = {94, 102, 34, 22, 7, 1, 38, 1, 1};

}  // namespace pin
