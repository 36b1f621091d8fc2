#pragma once
// Decoded pictures and frames, shared by the resource caches (which make them) and the
// nodes and renderer (which show them). One texture pixel is one design unit.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/base/Geometry.h"

namespace engine {

// Read-only pixel bytes that live outside the program's own memory (a file mapped by the
// image cache). The kernel brings pages in on first use and may take idle ones back.
class PixelStore {
  public:
    virtual ~PixelStore() = default;
    virtual const uint8_t* bytes() const = 0;
    virtual size_t size() const = 0;
    // Gives the resident pages back; the bytes stay readable and unchanged.
    virtual void releasePages() const {}
};

// The bytes of a picture: owned, or borrowed read-only from a pixel store. Reading never
// copies; asking for writable bytes of a borrowed buffer first makes an owned copy.
class PixelBuffer {
  public:
    using value_type = uint8_t;
    using iterator = uint8_t*;
    using const_iterator = const uint8_t*;

    explicit PixelBuffer(size_t size = 0) : owned_(size, 0) {}
    explicit PixelBuffer(std::shared_ptr<const PixelStore> store) : store_(std::move(store)) {}

    const uint8_t* data() const { return store_ ? store_->bytes() : owned_.data(); }
    uint8_t* data() { return writable().data(); }
    size_t size() const { return store_ ? store_->size() : owned_.size(); }
    bool empty() const { return size() == 0; }
    const uint8_t& operator[](size_t i) const { return data()[i]; }
    uint8_t& operator[](size_t i) { return writable()[i]; }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + size(); }
    uint8_t* begin() { return data(); }
    uint8_t* end() { return data() + size(); }

    // True while the bytes are borrowed from a store.
    bool isMapped() const { return store_ != nullptr; }
    const PixelStore* store() const { return store_.get(); }

    friend bool operator==(const PixelBuffer& a, const PixelBuffer& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

  private:
    std::vector<uint8_t>& writable() {
        if (store_) {
            owned_.assign(store_->bytes(), store_->bytes() + store_->size());
            store_.reset();
        }
        return owned_;
    }

    std::vector<uint8_t> owned_;
    std::shared_ptr<const PixelStore> store_;
};

// Straight (not premultiplied) RGBA pixels, row 0 at the top.
class Image : public Counted {
  public:
    Image(int width, int height, std::string name = {})
        : width_(width),
          height_(height),
          name_(std::move(name)),
          pixels_(static_cast<size_t>(width) * height * 4) {}
    // A picture whose bytes are already there (`pixels` holds width * height * 4 of them).
    Image(int width, int height, std::string name, PixelBuffer pixels)
        : width_(width), height_(height), name_(std::move(name)), pixels_(std::move(pixels)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {float(width_), float(height_)}; }
    const std::string& name() const { return name_; }
    PixelBuffer& pixels() { return pixels_; }
    const PixelBuffer& pixels() const { return pixels_; }
    // Bumped whenever the pixels change, so a renderer knows to upload them again.
    uint64_t version() const { return version_; }
    void touch() { ++version_; }

  private:
    int width_;
    int height_;
    std::string name_;
    PixelBuffer pixels_;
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
