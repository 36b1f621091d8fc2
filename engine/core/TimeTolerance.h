#pragma once

namespace engine {

// Engine time is kept in double precision; a moment counts as reached when the accumulated
// time is within this much of it, so that 30 frames of 1/60 s reach 0.5 s.
inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace engine
