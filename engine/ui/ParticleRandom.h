#pragma once
// The random numbers of particle effects: an engine-internal stream, apart from the streams
// game code draws from, so effects never change what a seeded game does. Fixed seed, so
// pictures of a run repeat.

#include "engine/core/Service.h"
#include "engine/system/Random.h"

namespace engine {

class ParticleRandom : public Service<ParticleRandom> {
  public:
    ParticleRandom() : generator_(0x5eed, 7) {}
    // Uniform in [-1, 1].
    float symmetric() { return float(double(generator_.next()) / 4294967295.0 * 2.0 - 1.0); }

  private:
    Pcg32 generator_;
};

}  // namespace engine
