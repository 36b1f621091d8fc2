#pragma once
// The scrolling world of the bird game: two ground strips that take turns and three pipe
// pairs that scroll from right to left and come back on the right with a new height. Every
// tick of the scrolling timer (0.00625 s, about 160 a second) moves everything left by 2
// units, 320 units a second. A pipe pair's position is the centre of its lower pipe; its
// upper pipe's centre is 1528 above.

#include <array>
#include <cstdint>
#include <ostream>

namespace flight {

inline constexpr double kScrollInterval = 0.00625;
inline constexpr float kScrollStep = 2;

inline constexpr std::array<float, 3> kPipeStarts{1352, 2052, 2752};
// A pair whose x falls below this goes back to `kPipeRespawnX`.
inline constexpr float kPipeRecycleBelow = -208;
inline constexpr float kPipeRespawnX = 1892;
inline constexpr float kPipeGapOffset = 1528;

// Pipe heights come from rand() % 728.
inline constexpr int kHeightModulus = 728;

// Tags of a pipe pair node: its scoring state.
inline constexpr int kTagPipeUnscored = 31;
inline constexpr int kTagPipeScored = 30;
// Tags of its two pipes.
inline constexpr int kTagPipeDown = 48;
inline constexpr int kTagPipeUp = 84;

// The height of a pair for a draw r of rand() % 728: 128 .. 700, with 256 .. 383 and
// 573 .. 599 twice as likely as the rest.
int pipeHeight(int r);

// One scrolling tick of a pair at `x`; true when it went back to the right (it then needs
// a new height and scores again).
bool scrollPipe(float& x);

// A pair not yet passed scores once its x is below the bird's.
inline bool passesBird(float pipeX, float birdX) {
    return pipeX < birdX;
}

// The two ground strips: the second follows the first at 4 picture widths less 8 (they
// overlap by 8 units), and when the second stands at x 0 the first goes back to x 0.
struct LandStrips {
    float first = 0;
    float second = 0;
    float span = 0;  // 4 x the picture's width - 8, an even distance

    explicit LandStrips(float pictureWidth) : span(4 * pictureWidth - 8) { second = span; }
    // One scrolling tick.
    void scroll();

    bool operator==(const LandStrips&) const = default;
};

// Where a pair's pipes stand, from their picture heights (both drawn at scale 4), relative
// to the pair's position.
struct PipeShape {
    float upHeight = 0;    // the lower pipe's picture ("pipe_up")
    float downHeight = 0;  // the upper pipe's picture ("pipe_down")

    float lowerTop() const { return 2 * upHeight; }
    float upperBottom() const { return kPipeGapOffset - 2 * downHeight; }
    float gap() const { return upperBottom() - lowerTop(); }
};

// The upper pipe's body reaches this far above its picture's top, so that a bird flown above
// the screen still meets the pipe instead of passing over it for points.
inline constexpr float kUpperBodyReach = 100000;

std::ostream& operator<<(std::ostream& out, const LandStrips& strips);

}  // namespace flight
