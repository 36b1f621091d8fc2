#pragma once
// The sound synthesiser: a recipe is `sound NAME` followed by layers (tones, sweeps, noise
// bursts with envelopes) that are summed, faded at both ends, normalised and encoded as MP3.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/restools/Recipe.h"

namespace restools {

constexpr int kSampleRate = 44100;

struct SoundSource {
    std::string name;  // "item1" -> "item1.mp3"
    std::string where;
    double gain = 1;  // peak level after normalising, 0..1 (0.89 is about -1 dB)
    std::vector<Line> layers;
};

std::vector<SoundSource> parseSounds(const std::vector<Line>& lines);
// Mono samples in [-1, 1]; deterministic (noise is seeded from the name).
std::vector<float> synthesise(const SoundSource& sound);
// MPEG-1 layer III, mono, constant bit rate, no tags: the same samples give the same bytes.
std::string encodeMp3(const std::vector<float>& samples);

}  // namespace restools
