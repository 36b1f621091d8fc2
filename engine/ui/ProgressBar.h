#pragma once
// A progress bar shows part of a sprite's picture: a radial sector (p % of a full turn around
// the centre, clockwise from twelve o'clock, or anticlockwise when reversed) or a bar whose
// shown rectangle is the picture's scaled per axis by (1 − rate) + rate × p / 100 about the
// midpoint (both in units of the content size). The picture is revealed, not squashed. The
// sprite's own colour and opacity are used, times the bar's displayed values.

#include <vector>

#include "engine/base/Counted.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"

namespace engine {

class ProgressBar : public Node {
  public:
    enum class Type { Radial, Bar };

    ProgressBar();

    // Over the picture of `sprite` (which it keeps; the sprite is not added to the tree).
    // Null when the sprite is null.
    static ProgressBar* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* sprite() const { return sprite_.get(); }
    void setType(Type type) { type_ = type; }
    Type type() const { return type_; }
    void setReversed(bool on) { reversed_ = on; }
    bool isReversed() const { return reversed_; }
    // Clamped into [0, 100].
    void setPercentage(float percent);
    float percentage() const { return percent_; }
    void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }
    Vec2 midpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate) { rate_ = rate; }
    Vec2 barChangeRate() const { return rate_; }

    // The shown part in the node's space: the bar's rectangle, or the radial polygon as a
    // fan around the centre (its first point); empty when nothing shows.
    Rect shownBar() const;
    std::vector<Vec2> shownSector() const;

    void draw(Canvas& canvas, const Transform& nodeToWorld) override;

  private:
    Strong<Sprite> sprite_;
    Type type_ = Type::Radial;
    bool reversed_ = false;
    float percent_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
};

}  // namespace engine
