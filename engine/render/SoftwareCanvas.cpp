#include "engine/render/SoftwareCanvas.h"

#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

namespace engine {

namespace {

static_assert(std::endian::native == std::endian::little,
              "pixels are read as words with red in the lowest byte");

// Vertices are snapped to 1/256 pixel; coordinates are kept within 2^20 pixels so that the
// edge products stay far inside 64 bits.
constexpr int kSubBits = 8;
constexpr int64_t kSub = int64_t(1) << kSubBits;
constexpr int64_t kHalf = kSub / 2;
constexpr double kMaxPixels = double(1 << 20);
constexpr int kTexBits = 16;  // texture coordinates are 16.16 fixed point in texels

bool referenceSpans = false;  // see useReferenceSpans

inline uint32_t div255(uint32_t x) {
    return (x + 128 + ((x + 128) >> 8)) >> 8;  // round(x / 255) for x <= 255 * 255
}

inline int64_t floorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
inline int64_t ceilDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

inline int64_t toFixed(double pixels) {
    return int64_t(std::llround(std::clamp(pixels, -kMaxPixels, kMaxPixels) * double(kSub)));
}
// The first pixel whose centre is at or after a fixed-point coordinate.
inline int firstPixelAtOrAfter(int64_t fixed) {
    return int(std::clamp<int64_t>(ceilDiv(fixed - kHalf, kSub), INT32_MIN / 2, INT32_MAX / 2));
}

struct Rgba {
    uint32_t r, g, b, a;
};

constexpr uint32_t kRedBlue = 0x00FF00FFu;  // two channels of a packed pixel at once

inline uint32_t load(const uint8_t* p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}
inline void store(uint8_t* p, uint32_t w) {
    std::memcpy(p, &w, 4);
}
inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | g << 8 | b << 16 | a << 24;
}
inline uint32_t channel(uint32_t p, int index) {
    return (p >> (8 * index)) & 255u;
}

// a·(256 − f) + b·f over 256 on all four channels of two packed pixels.
[[gnu::always_inline]] inline uint32_t mix(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & kRedBlue) * g + (b & kRedBlue) * f) >> 8) & kRedBlue;
    const uint32_t ga = (((a >> 8) & kRedBlue) * g + ((b >> 8) & kRedBlue) * f) & ~kRedBlue;
    return rb | ga;
}

// Colours times alpha over 255, so that filtering and blending need no division; the
// colour of fully transparent texels then weighs nothing and never darkens an edge.
[[gnu::always_inline]] inline uint32_t premultiply(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    uint32_t rb = (p & kRedBlue) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & kRedBlue)) >> 8) & kRedBlue;  // both lanes / 255, rounded
    return rb | div255(channel(p, 1) * a) << 8 | a << 24;
}

#if defined(__SSE2__)
// The same as mixing (top-left, top-right) and (bottom-left, bottom-right) across by fx and
// then down by fy, with each pair read from memory side by side.
[[gnu::always_inline]] inline uint32_t mixSse(const uint8_t* top, const uint8_t* bottom,
                                              uint32_t fx, uint32_t fy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i t =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
    const __m128i b =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero);
    const __m128i down =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, _mm_set1_epi16(short(256 - fy))),
                                     _mm_mullo_epi16(b, _mm_set1_epi16(short(fy)))),
                       8);
    const short l = short(256 - fx), r = short(fx);
    const __m128i across = _mm_mullo_epi16(down, _mm_set_epi16(r, r, r, r, l, l, l, l));
    const __m128i sum = _mm_srli_epi16(_mm_add_epi16(across, _mm_srli_si128(across, 8)), 8);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, zero)));
}
#endif

struct TextureView {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// The premultiplied texture at (u, v) in 16.16 texels, filtered linearly, texel centres at
// whole numbers. `Clamp` keeps the texels inside the image; spans that stay inside skip it.
template <bool Clamp>
[[gnu::always_inline]] inline uint32_t sample(const TextureView& t, int64_t u, int64_t v) {
    const int64_t ui = u >> kTexBits, vi = v >> kTexBits;
    const uint32_t fx = uint32_t(u >> (kTexBits - 8)) & 255u;
    const uint32_t fy = uint32_t(v >> (kTexBits - 8)) & 255u;
    int x0, x1, y0, y1;
    if constexpr (Clamp) {
        x0 = int(std::clamp<int64_t>(ui, 0, t.width - 1));
        x1 = int(std::clamp<int64_t>(ui + 1, 0, t.width - 1));
        y0 = int(std::clamp<int64_t>(vi, 0, t.height - 1));
        y1 = int(std::clamp<int64_t>(vi + 1, 0, t.height - 1));
    } else {
        x0 = int(ui), x1 = x0 + 1, y0 = int(vi), y1 = y0 + 1;
    }
    const uint8_t* row0 = t.pixels + size_t(y0) * size_t(t.width) * 4;
    const uint8_t* row1 = t.pixels + size_t(y1) * size_t(t.width) * 4;
    const uint32_t p00 = load(row0 + size_t(x0) * 4);
    if ((fx | fy) == 0) return premultiply(p00);
    const uint32_t p10 = load(row0 + size_t(x1) * 4);
    const uint32_t p01 = load(row1 + size_t(x0) * 4);
    const uint32_t p11 = load(row1 + size_t(x1) * 4);
    const uint32_t differ = (p00 ^ p10) | (p00 ^ p01) | (p00 ^ p11);
    if (differ == 0) return premultiply(p00);  // a flat area
        // With one alpha, mixing first and premultiplying once is the same and cheaper.
#if defined(__SSE2__)
    if constexpr (!Clamp) {
        // The two texels of a row lie side by side: four channels of two texels at once.
        if ((differ >> 24) == 0)
            return premultiply(mixSse(row0 + size_t(x0) * 4, row1 + size_t(x0) * 4, fx, fy));
    }
#endif
    if ((differ >> 24) == 0) return premultiply(mix(mix(p00, p10, fx), mix(p01, p11, fx), fy));
    return mix(mix(premultiply(p00), premultiply(p10), fx),
               mix(premultiply(p01), premultiply(p11), fx), fy);
}

// The factors that tint a premultiplied pixel by a straight colour and opacity.
inline Rgba tintFactors(const Rgba& c) {
    return {div255(c.r * c.a), div255(c.g * c.a), div255(c.b * c.a), c.a};
}

[[gnu::always_inline]] inline uint32_t tint(uint32_t p, const Rgba& factors) {
    return pack(div255(channel(p, 0) * factors.r), div255(channel(p, 1) * factors.g),
                div255(channel(p, 2) * factors.b), div255(channel(p, 3) * factors.a));
}

// Straight colours of the target from premultiplied amounts and their alpha.
inline uint32_t unpremultiply(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 0) return 0;
    const uint32_t half = a / 2;
    auto one = [&](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + half) / a); };
    return pack(one(r), one(g), one(b), a);
}

// Normal blending of a premultiplied source onto straight target colours.
[[gnu::always_inline]] inline void blendNormal(uint8_t* d, uint32_t s) {
    const uint32_t sa = s >> 24;
    if (sa == 0) return;  // premultiplied: nothing at all
    if (sa == 255) {
        store(d, s);
        return;
    }
    const uint32_t dst = load(d);
    const uint32_t da = dst >> 24;
    const uint32_t inv = 255 - sa;
    if (da == 255) {
        // source + target × (1 − source alpha); never above 255 as the source's colours are
        // at most its alpha.
        uint32_t rb = (dst & kRedBlue) * inv + 0x00800080u;
        rb = ((rb + ((rb >> 8) & kRedBlue)) >> 8) & kRedBlue;
        const uint32_t g = div255(channel(dst, 1) * inv) + channel(s, 1);
        store(d, (rb + (s & kRedBlue)) | g << 8 | 0xFF000000u);
        return;
    }
    // "Over" into a target that is itself transparent (render textures).
    const uint32_t keep = div255(da * inv);  // what is left of the target's weight
    auto over = [&](int i) { return channel(s, i) + div255(channel(dst, i) * keep); };
    store(d, unpremultiply(over(0), over(1), over(2), sa + keep));
}

// Additive blending of a premultiplied source onto straight target colours.
[[gnu::always_inline]] inline void blendAdditive(uint8_t* d, uint32_t s) {
    if ((s >> 24) == 0) return;  // premultiplied: nothing to add
    const uint32_t dst = load(d);
    const uint32_t da = dst >> 24;
    if (da == 255) {
        // Red and blue lanes at once, then green; each sum saturates at 255.
        uint32_t rb = (dst & kRedBlue) + (s & kRedBlue);
        rb |= ((rb & 0x01000100u) >> 8) * 0xFFu;
        const uint32_t g = std::min<uint32_t>(255, channel(dst, 1) + channel(s, 1));
        store(d, (rb & kRedBlue) | g << 8 | 0xFF000000u);
        return;
    }
    const uint32_t outA = std::min<uint32_t>(255, da + (s >> 24));
    auto add = [&](int i) {
        return std::min<uint32_t>(255, div255(channel(dst, i) * da) + channel(s, i));
    };
    store(d, unpremultiply(add(0), add(1), add(2), outA));
}

// The interpolated values of one span: texture coordinates in 16.16 texels and colour
// channels in 16.16 (0-255), each with its step per pixel.
namespace wide {
class UnrotatedRows;
}

struct SpanState {
    int64_t u, v, du, dv;
    int64_t c[4], dc[4];
    int row = 0;                          // of the target
    wide::UnrotatedRows* rows = nullptr;  // what the rows of this triangle share, if anything
};

inline uint32_t channelAt(int64_t fixed) {
    return uint32_t(std::clamp<int64_t>(fixed + (1 << 15), 0, 255 << 16) >> 16);
}

// The pixels [first, last) of a span whose coordinate c + step·i stays within [lo, hi].
inline void narrowTo(int64_t c, int64_t step, int64_t lo, int64_t hi, int64_t& first,
                     int64_t& last) {
    if (step == 0) {
        if (c < lo || c > hi) last = first;
    } else if (step > 0) {
        first = std::max(first, ceilDiv(lo - c, step));
        last = std::min(last, floorDiv(hi - c, step) + 1);
    } else {
        first = std::max(first, ceilDiv(c - hi, -step));
        last = std::min(last, floorDiv(c - lo, -step) + 1);
    }
}

#if defined(__SSE2__)
// The common sprite span in SSE2: a textured, evenly coloured span drawn normally whose texel
// pairs lie inside the texture, one pixel's four channels in 16-bit lanes. Every step is the
// scalar one to the bit (round(x / 255) as div255, the same order of mixing), so the
// pictures do not change.
namespace wide {

[[gnu::always_inline]] inline __m128i div255(__m128i x) {  // lanes <= 255 * 255
    const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
// Colours times alpha (rounded over 255), alpha kept: of each of the texels in the lanes.
[[gnu::always_inline]] inline __m128i premultiply(__m128i v) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
    const __m128i keep = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i rgb = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    return div255(_mm_mullo_epi16(v, _mm_or_si128(_mm_and_si128(alpha, rgb), keep)));
}
// (left · (256 − f) + right · f) / 256 of the two texels of a pair, in the low lanes.
[[gnu::always_inline]] inline __m128i across(__m128i v, __m128i weights) {
    const __m128i m = _mm_mullo_epi16(v, weights);
    return _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), 8);
}
[[gnu::always_inline]] inline __m128i down(__m128i top, __m128i bottom, uint32_t fy) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(short(256 - fy))),
                                        _mm_mullo_epi16(bottom, _mm_set1_epi16(short(fy)))),
                          8);
}

inline uint32_t packed(__m128i v) {
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, _mm_setzero_si128())));
}
inline __m128i widened(uint32_t p) {
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p)), _mm_setzero_si128());
}

// The premultiplied, linearly filtered texel between four texels `upper` (top left, top
// right) and `lower` (bottom left, bottom right), read as words, as sample<false> gives it
// when they are not all alike.
[[gnu::always_inline]] inline uint32_t mixFour(uint64_t upper, uint64_t lower, uint32_t fx,
                                               uint32_t fy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(upper)), zero);
    const __m128i bottom = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(lower)), zero);
    const short l = short(256 - fx), r = short(fx);
    const __m128i weights = _mm_set_epi16(r, r, r, r, l, l, l, l);
    const uint64_t alphas = (upper ^ (upper >> 32)) | (upper ^ lower) | (upper ^ (lower >> 32));
    // One alpha on all four: mixed down, across, then premultiplied once.
    if ((uint32_t(alphas) >> 24) == 0)
        return engine::premultiply(packed(across(down(top, bottom, fy), weights)));
    // Else each texel premultiplied, then mixed across and down.
    return packed(
        down(across(premultiply(top), weights), across(premultiply(bottom), weights), fy));
}

// The premultiplied, linearly filtered texel at (u, v) inside the texture, as sample<false>
// gives it.
[[gnu::always_inline]] inline uint32_t sampleInside(const TextureView& t, int64_t u, int64_t v) {
    const uint8_t* top =
        t.pixels + (size_t(v >> kTexBits) * size_t(t.width) + size_t(u >> kTexBits)) * 4;
    uint64_t upper, lower;
    std::memcpy(&upper, top, 8);
    std::memcpy(&lower, top + size_t(t.width) * 4, 8);
    if (upper == lower && uint32_t(upper) == uint32_t(upper >> 32))
        return engine::premultiply(uint32_t(upper));  // all alike
    return mixFour(upper, lower, uint32_t(u >> (kTexBits - 8)) & 255u,
                   uint32_t(v >> (kTexBits - 8)) & 255u);
}

// The lanes a premultiplied pixel is tinted by (see tintFactors), and the tint itself.
inline __m128i tintLanes(const Rgba& flat) {
    const Rgba f = tintFactors(flat);
    return _mm_set_epi16(0, 0, 0, 0, short(f.a), short(f.b), short(f.g), short(f.r));
}
[[gnu::always_inline]] inline uint32_t tinted(uint32_t px, __m128i lanes) {
    return packed(div255(_mm_mullo_epi16(widened(px), lanes)));
}
// The colour lanes of a pixel (not its alpha).
inline __m128i colourLanes() {
    return _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1);
}

// Normal blending of a premultiplied pixel; `colour` masks the colour lanes.
[[gnu::always_inline]] inline void blendOnto(uint8_t* dst, uint32_t px, __m128i colour) {
    const uint32_t sa = px >> 24;
    if (sa == 0) return;
    const uint32_t target = load(dst);
    if (sa == 255 || (target >> 24) != 255) {
        blendNormal(dst, px);
        return;
    }
    // source + target × (1 − source alpha) on an opaque target.
    const __m128i inv = _mm_and_si128(_mm_set1_epi16(short(255 - sa)), colour);
    const __m128i out = _mm_add_epi16(widened(px), div255(_mm_mullo_epi16(widened(target), inv)));
    store(dst, packed(out) | 0xFF000000u);
}

// The weights `across` takes for each fraction f: 256 − f in the left texel's lanes, f in the
// right one's.
struct AcrossWeights {
    alignas(16) int16_t lanes[256][8];
    AcrossWeights() {
        for (int f = 0; f < 256; ++f)
            for (int k = 0; k < 8; ++k) lanes[f][k] = int16_t(k < 4 ? 256 - f : f);
    }
    __m128i at(uint32_t f) const {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes[f]));
    }
};
const AcrossWeights kAcross;

// Unrotated spans: all pixels of a target row share the texel rows and their weight fy. The
// texel rows are mixed down once per column; a pixel between two columns whose texels are
// all opaque then only mixes those across (as mixFour would: one alpha), and its value does
// not depend on the target. Pixels between clear columns draw nothing; the others take the
// general way. A magnified picture gives rows whose columns mix down alike (rows of equal
// texels): where such a row also starts at the same texture coordinate, the opaque pixels
// the row above drew are copied. One per triangle.
class UnrotatedRows {
  public:
    static constexpr int kMaxColumns = 1024;

    explicit UnrotatedRows(size_t stride) : stride_(stride) {}

    // Draws the span as sampling and blending would, or returns false (nothing drawn) when
    // its texels are too many to be worth mixing down first.
    template <bool Modulate>
    bool draw(uint8_t* dst, int count, const SpanState& s, const TextureView& tex,
              const Rgba& flat) {
        if (count <= 0) return false;
        const int64_t end = s.u + s.du * (count - 1);
        const int first = int(std::min(s.u, end) >> kTexBits);
        const int columns = int(std::max(s.u, end) >> kTexBits) + 2 - first;
        if (columns > kMaxColumns || columns > count + 2) return false;
        const uint8_t* top =
            tex.pixels + (size_t(s.v >> kTexBits) * size_t(tex.width) + size_t(first)) * 4;
        const uint8_t* bottom = top + size_t(tex.width) * 4;

        Row& row = rows_[current_];
        row.first = first, row.columns = columns;
        mixDown(top, bottom, uint32_t(s.v >> (kTexBits - 8)) & 255u, row);
        // Tinted see-through, the opaque pixels are blended too and cannot be copied.
        const bool copyable = !Modulate || flat.a == 255;
        int from = 0, to = 0;  // the pixels copied from the row above
        if (copyable && lastRow_ == s.row - 1) reuse(dst, count, s, from, to);
        if (from < to)
            std::memcpy(dst + size_t(from) * 4, dst - stride_ + size_t(from) * 4,
                        size_t(to - from) * 4);
        const __m128i factors = tintLanes(flat);
        // The pixels between two columns of the opaque run, then the others.
        int64_t runFrom = 0, runTo = count;
        narrowTo(s.u, s.du, int64_t(first + row.opaqueFrom) << kTexBits,
                 (int64_t(first + row.opaqueTo - 1) << kTexBits) - 1, runFrom, runTo);
        if (runFrom >= runTo || !copyable) runFrom = runTo = 0;
        if (from >= to) from = to = int(runFrom);
        mixAny<Modulate>(dst, 0, int(runFrom), s, row, factors, tex);
        mixOpaque<Modulate>(dst, int(runFrom), from, s, row, factors);
        mixOpaque<Modulate>(dst, to, int(runTo), s, row, factors);
        mixAny<Modulate>(dst, int(runTo), count, s, row, factors, tex);

        lastRow_ = copyable ? s.row : INT32_MIN;
        lastDst_ = dst, lastCount_ = count, lastU_ = s.u;
        current_ ^= 1;
        return true;
    }

  private:
    enum : uint8_t { kOpaque = 1, kClear = 2 };

    struct Row {
        int first = 0, columns = 0;
        int opaqueFrom = 0, opaqueTo = 0;                 // the longest run of opaque columns
        alignas(16) uint16_t mixed[kMaxColumns * 4 + 8];  // four 16-bit lanes a column
        uint8_t kind[kMaxColumns + 2];
    };

    static void mixDown(const uint8_t* top, const uint8_t* bottom, uint32_t fy, Row& row) {
        const __m128i wt = _mm_set1_epi16(short(256 - fy)), wb = _mm_set1_epi16(short(fy));
        auto mix = [&](__m128i t, __m128i b) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, wt), _mm_mullo_epi16(b, wb)), 8);
        };
        const int columns = row.columns;
        const __m128i zero = _mm_setzero_si128();
        // Two columns, the low texels of `t` over those of `b`, mixed into column `at` on.
        auto mixTwo = [&](__m128i t, __m128i b, int at) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row.mixed + at * 4),
                             mix(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero)));
        };
        int c = 0;
        __m128i both = _mm_set1_epi32(-1);  // the texels of both rows, and-ed
        for (; c + 4 <= columns; c += 4) {
            const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + c * 4));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + c * 4));
            both = _mm_and_si128(both, _mm_and_si128(t, b));
            mixTwo(t, b, c);
            mixTwo(_mm_srli_si128(t, 8), _mm_srli_si128(b, 8), c + 2);
        }
        both = _mm_and_si128(both, _mm_srli_si128(both, 8));  // the two halves into the low one
        for (; c + 2 <= columns; c += 2) {
            const __m128i t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + c * 4));
            const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom + c * 4));
            both = _mm_and_si128(both, _mm_and_si128(t, b));
            mixTwo(t, b, c);
        }
        bool opaque = (_mm_movemask_epi8(_mm_cmpeq_epi8(both, _mm_set1_epi32(-1))) & 0x88) == 0x88;
        if (c < columns) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(row.mixed + c * 4),
                             mix(widened(load(top + c * 4)), widened(load(bottom + c * 4))));
            opaque = opaque && (top[c * 4 + 3] & bottom[c * 4 + 3]) == 255;
        }
        if (opaque) {  // the common case of a picture's inside: one run of them all
            std::memset(row.kind, kOpaque, size_t(columns));
            row.opaqueFrom = 0, row.opaqueTo = columns;
            return;
        }
        int run = 0;
        row.opaqueFrom = row.opaqueTo = 0;
        for (c = 0; c < columns; ++c) {
            const uint32_t at = top[c * 4 + 3], ab = bottom[c * 4 + 3];
            row.kind[c] = uint8_t((at & ab) == 255 ? kOpaque : (at | ab) == 0 ? kClear : 0);
            run = row.kind[c] == kOpaque ? run + 1 : 0;
            if (run > row.opaqueTo - row.opaqueFrom)
                row.opaqueFrom = c + 1 - run, row.opaqueTo = c + 1;
        }
    }

    // The pixels [from, to) of this span that lie under opaque pixels of the row above with
    // the same texture coordinate and the same mixed columns: they would be drawn the same.
    void reuse(const uint8_t* dst, int count, const SpanState& s, int& from, int& to) const {
        const Row& mine = rows_[current_];
        const Row& theirs = rows_[current_ ^ 1];
        const ptrdiff_t shift = (dst - stride_ - lastDst_) / 4;  // pixel i lies under i + shift
        if (s.u != lastU_ + shift * s.du) return;
        int64_t lo = std::max<ptrdiff_t>(0, -shift),
                hi = std::min<ptrdiff_t>(count, lastCount_ - shift);
        // Pixels whose two columns lie in both rows' opaque runs.
        const int c0 = std::max(mine.first + mine.opaqueFrom, theirs.first + theirs.opaqueFrom);
        const int c1 = std::min(mine.first + mine.opaqueTo, theirs.first + theirs.opaqueTo);
        if (c1 - c0 < 2) return;
        narrowTo(s.u, s.du, int64_t(c0) << kTexBits, (int64_t(c1 - 1) << kTexBits) - 1, lo, hi);
        if (lo >= hi) return;
        const int64_t a = s.u + s.du * lo, b = s.u + s.du * (hi - 1);
        const int used0 = int(std::min(a, b) >> kTexBits),
                  used1 = int(std::max(a, b) >> kTexBits) + 1;
        if (std::memcmp(mine.mixed + (used0 - mine.first) * 4,
                        theirs.mixed + (used0 - theirs.first) * 4,
                        size_t(used1 - used0 + 1) * 8) != 0)
            return;
        from = int(lo), to = int(hi);
    }

    // Pixels between two opaque columns: the mixed columns mixed across.
    template <bool Modulate>
    static void mixOpaque(uint8_t* dst, int from, int to, const SpanState& s, const Row& row,
                          __m128i factors) {
        int64_t u = s.u + s.du * from;
        dst += size_t(from) * 4;
        auto one = [&](int64_t at) {
            const int x = int(at >> kTexBits) - row.first;
            const __m128i columns =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.mixed + x * 4));
            return _mm_mullo_epi16(columns, kAcross.at(uint32_t(at >> (kTexBits - 8)) & 255u));
        };
        // Two pixels' channels in one register: each one's left and right products summed.
        auto two = [&](int64_t at) {
            const __m128i a = one(at), b = one(at + s.du);
            __m128i mixed = _mm_srli_epi16(
                _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b)), 8);
            if constexpr (Modulate)
                mixed = div255(_mm_mullo_epi16(mixed, _mm_unpacklo_epi64(factors, factors)));
            return mixed;
        };
        int i = from;
        for (; i + 4 <= to; i += 4, dst += 16, u += 4 * s.du)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                             _mm_packus_epi16(two(u), two(u + 2 * s.du)));
        for (; i + 2 <= to; i += 2, dst += 8, u += 2 * s.du)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(dst),
                             _mm_packus_epi16(two(u), _mm_setzero_si128()));
        if (i < to) {
            const __m128i a = one(u);
            __m128i mixed = _mm_srli_epi16(_mm_add_epi16(a, _mm_srli_si128(a, 8)), 8);
            if constexpr (Modulate) mixed = div255(_mm_mullo_epi16(mixed, factors));
            store(dst, packed(mixed));
        }
    }

    // Any pixel: between opaque columns as above, between clear ones nothing, else sampled.
    template <bool Modulate>
    static void mixAny(uint8_t* dst, int from, int to, const SpanState& s, const Row& row,
                       __m128i factors, const TextureView& tex) {
        const __m128i colour = colourLanes();
        int64_t u = s.u + s.du * from;
        dst += size_t(from) * 4;
        for (int i = from; i < to; ++i, dst += 4, u += s.du) {
            const int x = int(u >> kTexBits) - row.first;
            const int kinds = row.kind[x] & row.kind[x + 1];
            uint32_t px;
            if (kinds & kOpaque) {
                const __m128i columns =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.mixed + x * 4));
                __m128i mixed = across(columns, kAcross.at(uint32_t(u >> (kTexBits - 8)) & 255u));
                if constexpr (Modulate) mixed = div255(_mm_mullo_epi16(mixed, factors));
                px = packed(mixed);
            } else if (kinds & kClear) {
                continue;  // all four texels clear: nothing, whatever the tint
            } else {
                px = sampleInside(tex, u, s.v);
                if (px == 0) continue;
                if constexpr (Modulate) px = tinted(px, factors);
            }
            blendOnto(dst, px, colour);
        }
    }

    size_t stride_;
    Row rows_[2];  // this row's and the last row's
    int current_ = 0;
    int lastRow_ = INT32_MIN;
    const uint8_t* lastDst_ = nullptr;
    int lastCount_ = 0;
    int64_t lastU_ = 0;
};

// A run of pixels of one premultiplied colour blended normally: four at a time onto an
// opaque target, as blendOnto blends each.
inline void blendRun(uint8_t* dst, int count, uint32_t px, __m128i colour) {
    const uint32_t sa = px >> 24;
    if (sa == 0) return;
    int i = 0;
    if (sa == 255) {
        for (; i < count; ++i) store(dst + size_t(i) * 4, px);
        return;
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i source = _mm_unpacklo_epi64(widened(px), widened(px));
    const __m128i inv =
        _mm_and_si128(_mm_set1_epi16(short(255 - sa)), _mm_unpacklo_epi64(colour, colour));
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        uint8_t* at = dst + size_t(i) * 4;
        const __m128i target = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i full = _mm_cmpeq_epi8(_mm_and_si128(target, opaque), opaque);
        if ((_mm_movemask_epi8(full) & 0x8888) != 0x8888) {
            for (int k = 0; k < 4; ++k) blendOnto(at + k * 4, px, colour);
            continue;
        }
        const __m128i low =
            _mm_add_epi16(source, div255(_mm_mullo_epi16(_mm_unpacklo_epi8(target, zero), inv)));
        const __m128i high =
            _mm_add_epi16(source, div255(_mm_mullo_epi16(_mm_unpackhi_epi8(target, zero), inv)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
                         _mm_or_si128(_mm_packus_epi16(low, high), opaque));
    }
    for (; i < count; ++i) blendOnto(dst + size_t(i) * 4, px, colour);
}

// Pixels whose row is not mixed down first (a rotated or shrunk picture, such as rays turning
// behind a cup) each read their four texels. Most sprites' texels are all clear or all alike
// (the inside of a shape): the pixels that follow with the same four are one run, which draws
// nothing where clear and is blended as one colour four pixels at a time where alike.
template <bool Modulate>
void fillSampledRun(uint8_t* dst, int count, const SpanState& in, const TextureView& tex,
                    const Rgba& flat) {
    // Stepped here; the span's own state is read field by field (a copy of it whole would
    // wait on the stores that just filled it in).
    struct {
        int64_t u, v, du, dv;
    } s{in.u, in.v, in.du, in.dv};
    const __m128i factors = tintLanes(flat), colour = colourLanes();
    const size_t rowBytes = size_t(tex.width) * 4;
    uint32_t likeTexel = 0, likePx = 0;  // the last like four's texel and its pixel
    auto likePixel = [&](uint32_t texel) {
        if (texel != likeTexel) {
            likeTexel = texel;
            likePx = engine::premultiply(texel);
            if constexpr (Modulate) likePx = tinted(likePx, factors);
        }
        return likePx;
    };
    // The four texels at (u, v): the upper two and the lower two as words.
    auto fourAt = [&](int64_t u, int64_t v, uint64_t& upper, uint64_t& lower) {
        const uint8_t* top =
            tex.pixels + (size_t(v >> kTexBits) * size_t(tex.width) + size_t(u >> kTexBits)) * 4;
        std::memcpy(&upper, top, 8);
        std::memcpy(&lower, top + rowBytes, 8);
    };
    constexpr uint64_t kAlphas = 0xFF000000FF000000u;
    for (int i = 0; i < count;) {
        uint64_t upper, lower;
        fourAt(s.u, s.v, upper, lower);
        const bool clear = ((upper | lower) & kAlphas) == 0;
        if (clear || (upper == lower && uint32_t(upper) == uint32_t(upper >> 32))) {
            int end = i + 1;
            int64_t u = s.u + s.du, v = s.v + s.dv;
            for (; end < count; ++end, u += s.du, v += s.dv) {
                uint64_t a, b;
                fourAt(u, v, a, b);
                if (clear ? ((a | b) & kAlphas) != 0 : (a != upper || b != upper)) break;
            }
            const int run = end - i;
            if (!clear) blendRun(dst, run, likePixel(uint32_t(upper)), colour);
            i = end, dst += size_t(run) * 4, s.u = u, s.v = v;
            continue;
        }
        uint32_t px = mixFour(upper, lower, uint32_t(s.u >> (kTexBits - 8)) & 255u,
                              uint32_t(s.v >> (kTexBits - 8)) & 255u);
        if constexpr (Modulate) px = tinted(px, factors);
        if (px != 0) blendOnto(dst, px, colour);
        ++i, dst += 4, s.u += s.du, s.v += s.dv;
    }
}

template <bool Modulate>
void fillTexturedSpan(uint8_t* dst, int count, const SpanState& s, const TextureView& tex,
                      const Rgba& flat) {
    if (s.dv == 0 && s.rows && s.rows->draw<Modulate>(dst, count, s, tex, flat)) return;
    fillSampledRun<Modulate>(dst, count, s, tex, flat);
}

}  // namespace wide
#endif

template <bool Textured, bool Uniform, bool Modulate, bool Additive, bool Clamp>
void fillSpanWith(uint8_t* dst, int count, const SpanState& in, const TextureView& tex,
                  const Rgba& flat) {
#if defined(__SSE2__)
    if constexpr (Textured && Uniform && !Additive && !Clamp) {
        if (!referenceSpans) {
            wide::fillTexturedSpan<Modulate>(dst, count, in, tex, flat);
            return;
        }
    }
#endif
    SpanState s = in;  // stepped here
    const uint32_t flatPixel = premultiply(pack(flat.r, flat.g, flat.b, flat.a));
    const Rgba flatTint = tintFactors(flat);
    for (int i = 0; i < count; ++i, dst += 4) {
        Rgba col = flat;
        if constexpr (!Uniform) {
            col = {channelAt(s.c[0]), channelAt(s.c[1]), channelAt(s.c[2]), channelAt(s.c[3])};
            for (int k = 0; k < 4; ++k) s.c[k] += s.dc[k];
        }
        uint32_t px;  // premultiplied
        if constexpr (Textured) {
            px = sample<Clamp>(tex, s.u, s.v);
            s.u += s.du, s.v += s.dv;
            if constexpr (!Uniform)
                px = tint(px, tintFactors(col));
            else if constexpr (Modulate)
                px = tint(px, flatTint);
        } else if constexpr (Uniform) {
            px = flatPixel;
        } else {
            px = premultiply(pack(col.r, col.g, col.b, col.a));
        }
        if constexpr (Additive)
            blendAdditive(dst, px);
        else
            blendNormal(dst, px);
    }
}

// The largest coordinate (16.16 texels) whose texel pair along an axis of `size` texels
// lies inside the texture.
inline int64_t lastInside(int size) {
    return (int64_t(size) - 1) * (int64_t(1) << kTexBits) - 1;
}

// The pixels [first, last) of a span whose texel pairs along one axis lie inside the
// texture (coordinate c + step·i in [0, size − 1) texels), so no clamping is needed.
inline void narrowToInside(int64_t c, int64_t step, int size, int64_t& first, int64_t& last) {
    if (size < 2) {
        last = first;
        return;
    }
    narrowTo(c, step, 0, lastInside(size), first, last);
}

// An evenly coloured span steps no colours.
template <bool Uniform>
inline void advance(SpanState& s, int n) {
    s.u += s.du * n, s.v += s.dv * n;
    if constexpr (!Uniform)
        for (int k = 0; k < 4; ++k) s.c[k] += s.dc[k] * n;
}

// The edges of a span that reach past the texture are sampled with clamping, the rest not.
template <bool Textured, bool Uniform, bool Modulate, bool Additive>
void fillSpan(uint8_t* dst, int count, const SpanState& s, const TextureView& tex,
              const Rgba& flat) {
    if constexpr (Textured) {
        // Most spans lie inside the texture at both ends, and so all along: no division.
        const int64_t uEnd = s.u + s.du * (count - 1), vEnd = s.v + s.dv * (count - 1);
        if (count > 0 && std::min(s.u, uEnd) >= 0 && std::max(s.u, uEnd) <= lastInside(tex.width) &&
            std::min(s.v, vEnd) >= 0 && std::max(s.v, vEnd) <= lastInside(tex.height)) {
            fillSpanWith<Textured, Uniform, Modulate, Additive, false>(dst, count, s, tex, flat);
            return;
        }
        SpanState rest = s;  // stepped past the parts drawn
        int64_t first = 0, last = count;
        narrowToInside(s.u, s.du, tex.width, first, last);
        narrowToInside(s.v, s.dv, tex.height, first, last);
        if (first < last) {
            const int head = int(first), body = int(last - first);
            fillSpanWith<Textured, Uniform, Modulate, Additive, true>(dst, head, rest, tex, flat);
            advance<Uniform>(rest, head);
            dst += size_t(head) * 4;
            fillSpanWith<Textured, Uniform, Modulate, Additive, false>(dst, body, rest, tex, flat);
            advance<Uniform>(rest, body);
            dst += size_t(body) * 4;
            count -= head + body;
        }
        fillSpanWith<Textured, Uniform, Modulate, Additive, true>(dst, count, rest, tex, flat);
        return;
    }
    fillSpanWith<Textured, Uniform, Modulate, Additive, true>(dst, count, s, tex, flat);
}

using SpanFn = void (*)(uint8_t*, int, const SpanState&, const TextureView&, const Rgba&);

template <bool Textured, bool Uniform, bool Modulate>
SpanFn pickBlend(bool additive) {
    return additive ? &fillSpan<Textured, Uniform, Modulate, true>
                    : &fillSpan<Textured, Uniform, Modulate, false>;
}

SpanFn pickSpan(bool textured, bool uniform, bool modulate, bool additive) {
    if (!textured)
        return uniform ? pickBlend<false, true, false>(additive)
                       : pickBlend<false, false, false>(additive);
    if (!uniform) return pickBlend<true, false, true>(additive);
    return modulate ? pickBlend<true, true, true>(additive)
                    : pickBlend<true, true, false>(additive);
}

// One attribute as a plane over the triangle: value = base + dx·(x − x0) + dy·(y − y0).
struct Plane {
    double base, dx, dy;
    double at(double x, double y) const { return base + dx * x + dy * y; }
};

void rasterise(uint8_t* pixels, int stride, const PixelRect& area, const Vertex* tri,
               const double* px, const double* py, const TextureView& tex, bool additive) {
    int64_t X[3], Y[3];
    int order[3] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) X[i] = toFixed(px[i]), Y[i] = toFixed(py[i]);
    int64_t area2 = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area2 == 0) return;
    if (area2 < 0) {
        std::swap(X[1], X[2]), std::swap(Y[1], Y[2]), std::swap(order[1], order[2]);
        area2 = -area2;
    }

    // Rows and columns that may hold a covered pixel centre.
    const int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    const int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    const int colStart = std::max(area.x, firstPixelAtOrAfter(minX));
    const int colEnd = std::min(area.right(), firstPixelAtOrAfter(maxX) + 1);
    const int rowStart = std::max(area.y, firstPixelAtOrAfter(minY));
    const int rowEnd = std::min(area.bottom(), firstPixelAtOrAfter(maxY) + 1);
    if (colStart >= colEnd || rowStart >= rowEnd) return;

    // Edge functions E(p) = dX·(p.y − a.y) − dY·(p.x − a.x), positive inside. Top and left
    // edges own the pixel centres that lie exactly on them.
    // A row's first or last covered column along an edge is a quotient of the edge function
    // at column 0 (less the threshold) by its step across; it is stepped from row to row with
    // its remainder, exactly, rather than divided again.
    struct Edge {
        int64_t stepX, rowBase, stepRow, threshold;
        int64_t divisor = 0, quotient = 0, remainder = 0, quotientStep = 0, remainderStep = 0;
        void start() {
            if (stepX == 0) return;
            divisor = stepX > 0 ? stepX : -stepX;
            quotient = floorDiv(rowBase - threshold, divisor);
            remainder = rowBase - threshold - quotient * divisor;
            quotientStep = floorDiv(stepRow, divisor);
            remainderStep = stepRow - quotientStep * divisor;
        }
        void nextRow() {
            rowBase += stepRow;
            quotient += quotientStep;
            remainder += remainderStep;
            if (remainder >= divisor) remainder -= divisor, ++quotient;
        }
    };
    Edge edges[3];
    for (int e = 0; e < 3; ++e) {
        const int a = e, b = (e + 1) % 3;
        const int64_t dX = X[b] - X[a], dY = Y[b] - Y[a];
        const bool topLeft = dY < 0 || (dY == 0 && dX > 0);
        Edge& edge = edges[e];
        edge.stepX = -dY * kSub;
        edge.stepRow = dX * kSub;
        // E at the centre of pixel (0, rowStart).
        edge.rowBase = dX * (int64_t(rowStart) * kSub + kHalf - Y[a]) - dY * (kHalf - X[a]);
        edge.threshold = topLeft ? 0 : 1;
        edge.start();
    }

    // Attribute planes, in pixel coordinates relative to vertex 0 (after the reordering).
    const double x0 = double(X[0]) / kSub, y0 = double(Y[0]) / kSub;
    const double ex1 = double(X[1]) / kSub - x0, ey1 = double(Y[1]) / kSub - y0;
    const double ex2 = double(X[2]) / kSub - x0, ey2 = double(Y[2]) / kSub - y0;
    const double det = ex1 * ey2 - ex2 * ey1;
    auto plane = [&](double a0, double a1, double a2) {
        const double d1 = a1 - a0, d2 = a2 - a0;
        return Plane{a0, (d1 * ey2 - d2 * ey1) / det, (d2 * ex1 - d1 * ex2) / det};
    };
    const Vertex& v0 = tri[order[0]];
    const Vertex& v1 = tri[order[1]];
    const Vertex& v2 = tri[order[2]];

    const bool textured = tex.pixels != nullptr;
    const bool uniform = v0.color == v1.color && v0.color == v2.color && v0.alpha == v1.alpha &&
                         v0.alpha == v2.alpha;
    const Rgba flat{v0.color.r, v0.color.g, v0.color.b, v0.alpha};
    const bool modulate = !(flat.r == 255 && flat.g == 255 && flat.b == 255 && flat.a == 255);
    if (uniform && flat.a == 0) return;  // draws nothing, whatever the blending
    const SpanFn span = pickSpan(textured, uniform, modulate, additive);

    Plane pu{}, pv{}, pc[4]{};
    if (textured) {
        // Texel centres sit at whole numbers.
        pu = plane(v0.texCoord.x * tex.width - 0.5, v1.texCoord.x * tex.width - 0.5,
                   v2.texCoord.x * tex.width - 0.5);
        pv = plane(v0.texCoord.y * tex.height - 0.5, v1.texCoord.y * tex.height - 0.5,
                   v2.texCoord.y * tex.height - 0.5);
    }
    if (!uniform) {
        pc[0] = plane(v0.color.r, v1.color.r, v2.color.r);
        pc[1] = plane(v0.color.g, v1.color.g, v2.color.g);
        pc[2] = plane(v0.color.b, v1.color.b, v2.color.b);
        pc[3] = plane(v0.alpha, v1.alpha, v2.alpha);
    }
    const double texScale = double(int64_t(1) << kTexBits);
    constexpr double kMaxTex = 1e12;  // keeps degenerate mappings inside 64 bits
    auto texFixed = [&](double t) { return int64_t(std::clamp(t * texScale, -kMaxTex, kMaxTex)); };

#if defined(__SSE2__)
    std::optional<wide::UnrotatedRows> rows;  // large: made only for the spans that use it
    if (textured && uniform && !additive && !referenceSpans && texFixed(pv.dx) == 0)
        rows.emplace(size_t(stride));
#endif

    SpanState s{};  // each row sets what it uses
    for (int row = rowStart; row < rowEnd; ++row) {
        int64_t lo = colStart, hi = colEnd - 1;
        for (Edge& edge : edges) {
            // ceil((threshold − E) / step) on the left, floor((E − threshold) / −step) on
            // the right.
            if (edge.stepX > 0) {
                lo = std::max(lo, -edge.quotient);
            } else if (edge.stepX < 0) {
                hi = std::min(hi, edge.quotient);
            } else if (edge.rowBase < edge.threshold) {
                lo = 1, hi = 0;
            }
            edge.nextRow();
        }
        if (lo > hi) continue;
        // Values are taken at the row's column 0 and stepped from there, so a pixel gets the
        // same value whichever part of the row is drawn (a partial redraw matches a whole one).
        const double cx = 0.5 - x0, cy = double(row) + 0.5 - y0;
        if (textured) {
            s.du = texFixed(pu.dx), s.dv = texFixed(pv.dx);
            s.u = texFixed(pu.at(cx, cy)) + lo * s.du, s.v = texFixed(pv.at(cx, cy)) + lo * s.dv;
        }
        if (!uniform) {
            for (int k = 0; k < 4; ++k) {
                s.dc[k] = std::llround(std::clamp(pc[k].dx, -1e6, 1e6) * 65536.0);
                s.c[k] = std::llround(std::clamp(pc[k].at(cx, cy), -1e12, 1e12) * 65536.0) +
                         lo * s.dc[k];
            }
        }
        s.row = row;
#if defined(__SSE2__)
        if (rows) s.rows = &*rows;
#endif
        uint8_t* dst = pixels + size_t(row) * size_t(stride) + size_t(lo) * 4;
        span(dst, int(hi - lo + 1), s, tex, flat);
    }
}

}  // namespace

SoftwareCanvas::SoftwareCanvas(Image& target, float pixelsPerUnit)
    : target_(&target), scaleX_(pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f), scaleY_(scaleX_) {
    resetBounds();
}

SoftwareCanvas::SoftwareCanvas(Image& target, Rect view)
    : target_(&target),
      scaleX_(view.size.width > 0 ? target.width() / double(view.size.width) : 1.0),
      scaleY_(view.size.height > 0 ? target.height() / double(view.size.height) : 1.0),
      originX_(view.minX()),
      originY_(view.minY()) {
    resetBounds();
}

void SoftwareCanvas::useReferenceSpans(bool on) {
    referenceSpans = on;
}

void SoftwareCanvas::setBounds(const PixelRect& bounds) {
    bounds_ = bounds.intersect({0, 0, target_->width(), target_->height()});
}

void SoftwareCanvas::resetBounds() {
    bounds_ = {0, 0, std::max(0, target_->width()), std::max(0, target_->height())};
}

PixelRect SoftwareCanvas::drawArea() const {
    return clips_.empty() ? bounds_ : bounds_.intersect(clips_.back());
}

void SoftwareCanvas::clear(Color color, uint8_t alpha) {
    const PixelRect& r = bounds_;
    if (r.empty()) return;
    const uint32_t word = uint32_t(color.r) | uint32_t(color.g) << 8 | uint32_t(color.b) << 16 |
                          uint32_t(alpha) << 24;
    uint8_t* pixels = target_->pixels().data();
    const size_t stride = size_t(target_->width()) * 4;
    for (int y = r.y; y < r.bottom(); ++y) {
        uint8_t* p = pixels + size_t(y) * stride + size_t(r.x) * 4;
        for (int x = 0; x < r.width; ++x, p += 4) std::memcpy(p, &word, 4);
    }
    target_->touch();
}

Vec2 SoftwareCanvas::toPixels(Vec2 p) const {
    return {float((p.x - originX_) * scaleX_),
            float(target_->height() - (p.y - originY_) * scaleY_)};
}

PixelRect SoftwareCanvas::toPixels(const Rect& r) const {
    if (r.size.width <= 0 || r.size.height <= 0) return {};
    const double h = target_->height();
    const int x0 = firstPixelAtOrAfter(toFixed((r.minX() - originX_) * scaleX_));
    const int x1 = firstPixelAtOrAfter(toFixed((r.maxX() - originX_) * scaleX_));
    const int y0 = firstPixelAtOrAfter(toFixed(h - (r.maxY() - originY_) * scaleY_));
    const int y1 = firstPixelAtOrAfter(toFixed(h - (r.minY() - originY_) * scaleY_));
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void SoftwareCanvas::pushClip(const Rect& rect) {
    PixelRect clip = toPixels(rect);
    const PixelRect outer =
        clips_.empty() ? PixelRect{0, 0, target_->width(), target_->height()} : clips_.back();
    clips_.push_back(clip.intersect(outer));
}

void SoftwareCanvas::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void SoftwareCanvas::drawTriangles(const Image* texture, std::span<const Vertex> vertices,
                                   BlendMode blend) {
    const PixelRect area = drawArea();
    if (area.empty() || vertices.size() < 3) return;
    TextureView tex;
    if (texture) {
        if (texture->width() <= 0 || texture->height() <= 0 ||
            texture->pixels().size() < size_t(texture->width()) * texture->height() * 4)
            return;  // an empty or damaged picture shows nothing
        tex = {texture->pixels().data(), texture->width(), texture->height()};
    }
    uint8_t* pixels = target_->pixels().data();
    const int stride = target_->width() * 4;
    const double h = target_->height();
    const bool additive = blend == BlendMode::Additive;
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        double px[3], py[3];
        bool finite = true;
        for (int k = 0; k < 3; ++k) {
            const Vertex& v = vertices[i + k];
            px[k] = (v.position.x - originX_) * scaleX_;
            py[k] = h - (v.position.y - originY_) * scaleY_;
            finite = finite && std::isfinite(px[k]) && std::isfinite(py[k]) &&
                     std::isfinite(v.texCoord.x) && std::isfinite(v.texCoord.y);
        }
        if (!finite) continue;
        rasterise(pixels, stride, area, &vertices[i], px, py, tex, additive);
    }
    target_->touch();
}

}  // namespace engine
