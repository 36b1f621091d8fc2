#pragma once
// A slider control: a track, a fill from the track's left end to the thumb, and a thumb whose
// centre sits at the track's left end for the minimum and its right end for the maximum. Its
// content size is the track's. Every value set by code is clamped into [minimum, maximum] and
// reported to the handler like a drag; setting the minimum or maximum re-applies the value.
// A touch that begins on the thumb or the track (grown to the thumb's height) belongs to the
// slider, which then follows the finger's x.

#include <functional>
#include <string_view>

#include "engine/base/Counted.h"
#include "engine/base/Image.h"
#include "engine/core/Node.h"
#include "engine/input/Touch.h"

namespace engine {

class TouchListener;

class Slider : public Node {
  public:
    using Handler = std::function<void(Slider* sender)>;

    Slider();
    ~Slider() override;

    // From frames of the sprite-frame cache; null (with a log line) when one is missing.
    static Slider* create(std::string_view track, std::string_view fill, std::string_view thumb);
    static Slider* createWithFrames(SpriteFrame* track, SpriteFrame* fill, SpriteFrame* thumb);
    bool initWithFrames(SpriteFrame* track, SpriteFrame* fill, SpriteFrame* thumb);

    void setMinimum(float minimum);
    void setMaximum(float maximum);
    void setValue(float value);
    float minimum() const { return minimum_; }
    float maximum() const { return maximum_; }
    float value() const { return value_; }

    // Runs after every change by code or by the finger.
    void setValueChangedHandler(Handler handler) { handler_ = std::move(handler); }

    // A hidden or disabled slider takes no touch.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // Where the thumb's centre is, in the node's space.
    Vec2 thumbCentre() const;

    void draw(Canvas& canvas, const Transform& nodeToWorld) override;
    void onEnter() override;

  private:
    bool began(const Touch& touch);
    void moved(const Touch& touch);
    void apply(float value);
    void setFromX(float nodeX);
    Size thumbSize() const;

    Strong<SpriteFrame> track_, fill_, thumb_;
    Strong<TouchListener> listener_;
    Handler handler_;
    float minimum_ = 0;
    float maximum_ = 1;
    float value_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
