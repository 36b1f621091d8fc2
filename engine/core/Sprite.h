#pragma once
// A sprite shows a frame (a rectangle of an image). Its content size is the frame's size
// until set otherwise, which stretches the picture; showing another frame resets the size
// to that frame's. Flips change only the drawing.

#include <string>

#include "engine/base/Image.h"
#include "engine/core/Node.h"

namespace engine {

class Sprite : public Node {
  public:
    Sprite();

    // Null (with a log line) when the frame is null.
    static Sprite* create(SpriteFrame* frame);
    // From a frame of the sprite-frame cache; null (one log line per name) when missing.
    static Sprite* createFromFrameName(std::string_view frameName);
    // The whole of a picture from the image cache; null when it is missing or unreadable.
    static Sprite* createFromFile(std::string_view fileName);
    // A sprite that shows nothing until it is given a frame.
    static Sprite* createEmpty();

    // Set-ups for kinds derived from a sprite.
    bool initWithFrame(SpriteFrame* frame);
    bool initWithFrameName(std::string_view frameName);
    bool initWithFile(std::string_view fileName);

    // Shows another frame; the content size becomes that frame's.
    void showFrame(SpriteFrame* frame);
    // By name from the sprite-frame cache; an unknown name keeps the frame shown (and logs).
    bool showFrame(std::string_view frameName);
    SpriteFrame* frame() const { return frame_.get(); }

    void setFlippedX(bool on) { flippedX_ = on; }
    void setFlippedY(bool on) { flippedY_ = on; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Canvas& canvas, const Transform& nodeToWorld) override;
    std::optional<std::string_view> shownFrameName() const override;

  private:
    Strong<SpriteFrame> frame_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
