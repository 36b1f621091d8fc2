#pragma once
// Decoded pictures and frames, shared by the resource caches (which make them) and the
// nodes and renderer (which show them). One texture pixel is one design unit.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/base/Geometry.h"

namespace engine {

// Straight (not premultiplied) RGBA pixels, row 0 at the top.
class Image : public Counted {
  public:
    Image(int width, int height, std::string name = {})
        : width_(width),
          height_(height),
          name_(std::move(name)),
          pixels_(static_cast<size_t>(width) * height * 4, 0) {}

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {float(width_), float(height_)}; }
    const std::string& name() const { return name_; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Bumped whenever the pixels change, so a renderer knows to upload them again.
    uint64_t version() const { return version_; }
    void touch() { ++version_; }

  private:
    int width_;
    int height_;
    std::string name_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 0;
};

// A rectangle of an image, in image pixels with the origin top-left and y downwards
// (fractional origins allowed). A frame keeps its image alive.
class SpriteFrame : public Counted {
  public:
    SpriteFrame(Strong<Image> image, Rect rect, std::string name = {})
        : image_(std::move(image)), rect_(rect), name_(std::move(name)) {}

    Image* image() const { return image_.get(); }
    const Rect& rect() const { return rect_; }
    Size size() const { return rect_.size; }
    const std::string& name() const { return name_; }

  private:
    Strong<Image> image_;
    Rect rect_;
    std::string name_;
};

}  // namespace engine
