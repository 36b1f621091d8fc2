/*
 * Turns recipe lines into sounds, sounds into samples and samples into MP3 bytes. parseSounds only
 * groups layer lines under their sound; their settings are checked when synthesise passes them to
 * renderLayer, which adds each layer into one shared mix of doubles. Levels are settled once,
 * after the last layer, so amp sets only the balance between layers while the sound's gain sets
 * the final peak.
 */
#include "tools/restools/Synth.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>

namespace restools {
namespace {

constexpr double kTwoPi = 6.28318530717958647692;

uint32_t hashName(const std::string& s, uint32_t salt) {
    uint32_t h = 2166136261u ^ salt;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    // xorshift never leaves state 0, so a zero hash is replaced by 1.
    return h ? h : 1;
}

struct Noise {
    uint32_t state;
    double next() {  // xorshift32 in [-1, 1)
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state / 2147483648.0 - 1.0;
    }
};

double waveform(const std::string& wave, double phase, double freq) {
    double s = std::sin(phase);
    if (wave == "sine") return s;
    if (wave == "square") return std::tanh(4 * s) / std::tanh(4.0);  // soft, so it does not alias
    // asin(sin(phase)) is already a triangle between -pi/2 and pi/2; the factor scales it to
    // -1..1.
    if (wave == "triangle") return 2 / 3.14159265358979 * std::asin(s);
    if (wave == "saw") {
        double v = 0;
        // Harmonics stop near 20 kHz, short of half the sample rate, to avoid aliasing: 440 Hz
        // gets all 12, 5000 Hz only 4.
        for (int k = 1; k <= 12 && k * freq < kSampleRate / 2.2; ++k) v += std::sin(k * phase) / k;
        return v * 0.6;
    }
    if (wave == "bell")
        return 0.6 * s + 0.25 * std::sin(2.76 * phase) + 0.15 * std::sin(5.4 * phase);
    return s;
}

void renderLayer(const Line& line, const std::string& soundName, size_t index,
                 std::vector<double>& mix) {
    const std::string& wave = line.word(0);
    static const std::initializer_list<std::string_view> keys = {
        "f", "f2", "at", "dur", "amp", "attack", "decay", "release", "vib", "vibdepth", "lp", "hp"};
    Statement st(line);
    st.allowOnly(keys);
    if (wave != "sine" && wave != "square" && wave != "triangle" && wave != "saw" &&
        wave != "bell" && wave != "noise")
        line.fail("unknown layer '" + wave + "' (sine, square, triangle, saw, bell, noise)");
    double at = st.number("at", 0), dur = st.number("dur", 0.1), amp = st.number("amp", 1);
    double f1 = st.number("f", 440), f2 = st.number("f2", f1);
    // The minimum times keep the divisions by attack and release below away from zero.
    double attack = std::max(0.002, st.number("attack", 0.005));
    double decay = st.number("decay", 0), release = std::max(0.004, st.number("release", 0.02));
    double vib = st.number("vib", 0), vibDepth = st.number("vibdepth", 0);
    double lp = st.number("lp", 0), hp = st.number("hp", 0);
    if (dur <= 0 || at < 0 || f1 <= 0 || f2 <= 0)
        line.fail("durations and frequencies must be positive");
    // at=0.5 dur=0.1 starts at sample 22050 and covers 4410. The mix only grows, so layers may
    // overlap or come in any order.
    size_t first = size_t(at * kSampleRate), count = size_t(dur * kSampleRate);
    if (mix.size() < first + count) mix.resize(first + count, 0.0);
    // The layer index salts the seed, so two noise layers of one sound differ.
    Noise noise{hashName(soundName, uint32_t(index))};
    double phase = 0, low = 0, high = 0, lastIn = 0;
    // One-pole filter factors; without lp the factor 1 makes low equal its input.
    double lpA = lp > 0 ? 1 - std::exp(-kTwoPi * lp / kSampleRate) : 1;
    double hpA = hp > 0 ? std::exp(-kTwoPi * hp / kSampleRate) : 0;
    for (size_t i = 0; i < count; ++i) {
        double t = double(i) / kSampleRate;
        // A glide from 440 to 880 Hz passes about 622 Hz halfway.
        double freq = f1 * std::pow(f2 / f1, t / dur);  // exponential glide sounds even
        // vibdepth counts semitones: 12 swings a full octave each way.
        if (vib > 0) freq *= std::pow(2.0, vibDepth / 12 * std::sin(kTwoPi * vib * t));
        // Phase is accumulated rather than computed from t, so a changing frequency causes no
        // jumps in the wave.
        phase += kTwoPi * freq / kSampleRate;
        double v = wave == "noise" ? noise.next() : waveform(wave, phase, freq);
        low += lpA * (v - low);
        v = low;
        if (hp > 0) {
            high = hpA * (high + v - lastIn);
            lastIn = v;
            v = high;
        }
        double env = std::min(1.0, t / attack);
        if (decay > 0) env *= std::exp(-t / decay);
        double left = dur - t;
        // The factors multiply, so attack and release may overlap in a short layer.
        if (left < release) env *= left / release;
        mix[first + i] += amp * env * v;
    }
}

}  // namespace

std::vector<SoundSource> parseSounds(const std::vector<Line>& lines) {
    std::vector<SoundSource> out;
    for (const Line& line : lines) {
        if (line.word(0) == "sound") {
            Statement st(line);
            st.allowOnly({"gain"});
            SoundSource s{st.at(0), line.where, st.number("gain", 0.89), {}};
            if (s.gain <= 0 || s.gain > 1) line.fail("gain must be in (0, 1]");
            out.push_back(std::move(s));
        } else {
            if (out.empty()) line.fail("layer before the first 'sound'");
            out.back().layers.push_back(line);
        }
    }
    return out;
}

std::vector<float> synthesise(const SoundSource& sound) {
    if (sound.layers.empty())
        throw RecipeError(sound.where + ": sound '" + sound.name + "' has no layers");
    std::vector<double> mix;
    for (size_t i = 0; i < sound.layers.size(); ++i)
        renderLayer(sound.layers[i], sound.name, i, mix);
    // A short tail of silence, so the encoder's last frame never cuts a tone.
    mix.resize(mix.size() + kSampleRate / 50, 0.0);
    // Remove any offset, then fade the very ends: no click at start or stop.
    double mean = 0;
    for (double v : mix) mean += v;
    mean /= double(mix.size());
    double peak = 0;
    // The peak is measured after the mean is subtracted, since that shift changes it.
    for (double& v : mix) peak = std::max(peak, std::fabs(v -= mean));
    if (peak <= 0) throw RecipeError(sound.where + ": sound '" + sound.name + "' is silent");
    // 88 and 220 samples. The 882-sample tail alone is longer than both, so the fades cannot
    // overlap.
    size_t fadeIn = kSampleRate / 500, fadeOut = kSampleRate / 200;
    std::vector<float> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        double g = sound.gain / peak;
        if (i < fadeIn) g *= double(i) / fadeIn;
        // The last sample gets factor 0, as the first does from the fade-in.
        if (mix.size() - i <= fadeOut) g *= double(mix.size() - i - 1) / fadeOut;
        out[i] = float(mix[i] * g);
    }
    return out;
}

std::string encodeMp3(const std::vector<float>& samples) {
    lame_global_flags* gf = lame_init();
    if (!gf) throw RecipeError("LAME init failed");
    lame_set_in_samplerate(gf, kSampleRate);
    // Set explicitly, since LAME may otherwise choose a lower output rate to suit the bit rate.
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, 96);
    lame_set_VBR(gf, vbr_off);
    lame_set_quality(gf, 2);
    lame_set_bWriteVbrTag(gf, 0);  // no Xing/LAME header: nothing but audio frames
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        throw RecipeError("LAME rejected its settings");
    }
    std::string bytes;
    // LAME's documented worst case is 1.25 bytes per sample plus 7200; the flush needs up to 7200
    // as well.
    std::vector<unsigned char> buffer(samples.size() * 5 / 4 + 7200 * 2);
    int n = lame_encode_buffer_ieee_float(gf, samples.data(), samples.data(), int(samples.size()),
                                          buffer.data(), int(buffer.size()));
    if (n < 0) {
        lame_close(gf);
        throw RecipeError("LAME encoding failed");
    }
    bytes.append(reinterpret_cast<char*>(buffer.data()), size_t(n));
    // The encoder holds back samples until flushed. This reuses the buffer, so the earlier bytes
    // must already be appended.
    n = lame_encode_flush(gf, buffer.data(), int(buffer.size()));
    if (n > 0) bytes.append(reinterpret_cast<char*>(buffer.data()), size_t(n));
    lame_close(gf);
    return bytes;
}

}  // namespace restools
