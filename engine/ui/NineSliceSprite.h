#pragma once
// A nine-slice sprite stretches a frame to any size while its corners keep theirs: the frame
// is cut by cap insets into a 3 x 3 grid whose middle row and column stretch. Without
// explicit insets each cap is a third of the frame. Along an axis where the target is
// smaller than its two caps, the caps shrink in proportion and the middle vanishes.

#include <string_view>
#include <vector>

#include "engine/base/Image.h"
#include "engine/core/Node.h"

namespace engine {

class NineSliceSprite : public Node {
  public:
    // Cap sizes in frame pixels.
    struct Insets {
        float left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const Insets&) const = default;
    };
    // One drawn piece: where it goes (node space) and what of the frame it shows (frame
    // pixels from the frame's top-left, y down).
    struct Slice {
        Rect dest;
        Rect source;
    };

    NineSliceSprite();

    // From the frame of that name in the sprite-frame cache; null (with a log line) when it
    // is missing.
    static NineSliceSprite* create(std::string_view frameName);
    static NineSliceSprite* createWithFrame(SpriteFrame* frame);
    static NineSliceSprite* createWithFrame(SpriteFrame* frame, Insets insets);

    bool initWithFrame(SpriteFrame* frame);

    // Keeps the content size.
    void showFrame(SpriteFrame* frame);
    SpriteFrame* frame() const { return frame_.get(); }
    void setInsets(Insets insets);
    // The insets in use (the thirds unless set).
    Insets insets() const;
    // The size it is drawn at (its content size).
    void setPreferredSize(Size size) { setContentSize(size); }
    Size preferredSize() const { return contentSize(); }

    // The pieces for the current size, empty ones left out.
    std::vector<Slice> slices() const;

    void draw(Canvas& canvas, const Transform& nodeToWorld) override;
    std::optional<std::string_view> shownFrameName() const override;

  private:
    Strong<SpriteFrame> frame_;
    Insets insets_;
    bool explicitInsets_ = false;
};

}  // namespace engine
