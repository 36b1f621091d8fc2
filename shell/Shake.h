#pragma once
// A timed action that jitters its node around where it stood when the action started, by a
// random offset that shrinks to nothing as the time runs out, and puts the node back at the
// end (or when the action is stopped early).

#include "engine/base/Counted.h"
#include "engine/base/Geometry.h"
#include "engine/core/Actions.h"

namespace shell {

class Shake : public engine::CustomAction {
  public:
    // Both offsets drawn from minus `strength` to `strength`.
    static engine::Strong<Shake> create(float duration, float strength);
    // Both offsets drawn from minus `strengthX` to `strengthY`.
    static engine::Strong<Shake> createWithStrength(float duration, float strengthX,
                                                    float strengthY);

    explicit Shake(float duration) : CustomAction(duration) {}
    bool initWithDuration(float duration, float strengthX, float strengthY);

    // low + (high - low) · r with r = rand() · 2^-31 in [0, 1), from the shared C-style
    // random stream (which the action does not seed).
    static float rangeRand(float low, float high);

    engine::Vec2 initialPosition;
    float strengthX = 0;
    float strengthY = 0;

  protected:
    void onStart(engine::Node& node) override;
    void onUpdate(double f) override;
    void onStop() override;
};

}  // namespace shell
