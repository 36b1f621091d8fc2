#pragma once
// A drawing target of whole design units, one pixel each, holding its picture upright (row 0
// at the top, like every image). Between `begin` and `end`, `visit` draws a node and its
// subtree as placed in the texture's space (origin bottom-left). Its frame can be shown by
// sprites and keeps the picture alive while any of them does.

#include "engine/base/Counted.h"
#include "engine/base/Image.h"

namespace engine {

class Node;
class SoftwareCanvas;

class RenderTexture : public Counted {
  public:
    static constexpr int kMaxSide = 8192;

    // Under end-of-frame release; the size is truncated to whole units. Null (with a log
    // line) when a side is below 1 or above kMaxSide.
    static RenderTexture* create(float width, float height);
    ~RenderTexture() override;

    // Starts drawing; the picture keeps what it holds (a new texture is transparent).
    void begin();
    // Starts drawing on a picture cleared to one colour.
    void beginWithClear(Color color, uint8_t alpha);
    void visit(Node* node);
    void end();
    bool isDrawing() const { return canvas_ != nullptr; }

    Image* image() const { return image_.get(); }
    SpriteFrame* frame() const { return frame_.get(); }
    Size size() const { return image_->size(); }

  private:
    RenderTexture(int width, int height);

    Strong<Image> image_;
    Strong<SpriteFrame> frame_;
    SoftwareCanvas* canvas_ = nullptr;
};

}  // namespace engine
