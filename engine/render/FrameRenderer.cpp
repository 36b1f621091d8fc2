#include "engine/render/FrameRenderer.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/render/SoftwareCanvas.h"

namespace engine {

namespace {
// Linear filtering and the rounding of edges reach a little past a command's bounds.
constexpr int kMargin = 2;
// Past this share of the frame, one redraw of everything is cheaper than many pieces.
constexpr double kWholeShare = 0.6;
// The still picture is made of the head that stayed unchanged through this many changed
// frames, and at most once in this many frames (making it costs a whole frame).
constexpr int kSteadyFrames = 8;
constexpr int kStillPause = 30;
}  // namespace

FrameRenderer::FrameRenderer(Size pixels, float pixelsPerUnit)
    : image_(makeStrong<Image>(std::max(1, int(pixels.width)), std::max(1, int(pixels.height)),
                               "frame")),
      scale_(pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f) {}

DisplayList& FrameRenderer::beginFrame() {
    lists_[current_].clear();
    return lists_[current_];
}

long long FrameRenderer::redrawnPixels() const {
    long long total = 0;
    for (const PixelRect& r : redrawn_) total += r.area();
    return total;
}

void FrameRenderer::redraw(const PixelRect& area) {
    SoftwareCanvas canvas(*image_, scale_);
    canvas.setBounds(area);
    const PixelRect bounds = canvas.bounds();
    if (stillCount_ > 0) {
        const size_t stride = size_t(image_->width()) * 4;
        const uint8_t* from = still_->pixels().data();
        uint8_t* to = image_->pixels().data();
        for (int y = bounds.y; y < bounds.bottom(); ++y) {
            const size_t at = size_t(y) * stride + size_t(bounds.x) * 4;
            std::memcpy(to + at, from + at, size_t(bounds.width) * 4);
        }
        image_->touch();
    } else {
        canvas.clear(kBackground, 255);
    }
    // The design rectangle the pixel area covers, for skipping commands outside it.
    const float h = float(image_->height());
    const Rect design{float(area.x) / scale_, (h - float(area.bottom())) / scale_,
                      float(area.width) / scale_, float(area.height) / scale_};
    lists_[current_].replay(canvas, design, stillCount_);
    redrawn_.push_back(bounds);
}

void FrameRenderer::updateStill(const DisplayList& next, const DisplayList& last, bool changed) {
    ++sinceStill_;
    if (stillCount_ > 0 && next.sameHead(stillList_, stillCount_) < stillCount_) stillCount_ = 0;
    if (!changed) return;
    // The candidate is the shortest unchanged head of a few changed frames in a row.
    steadyHead_ = std::min(steadyHead_, last.sameHead(next, next.commands().size()));
    if (++steadyFrames_ < kSteadyFrames) return;
    const size_t head = steadyHead_;
    steadyHead_ = SIZE_MAX;
    steadyFrames_ = 0;
    // A picture of the whole frame is no help: nothing would be left to draw over it.
    if (head <= stillCount_ || head >= next.commands().size() || sinceStill_ < kStillPause) return;
    if (!still_) still_ = makeStrong<Image>(image_->width(), image_->height(), "still");
    SoftwareCanvas canvas(*still_, scale_);
    canvas.clear(kBackground, 255);
    stillList_.assignHead(next, head);
    stillList_.replay(canvas);
    stillCount_ = head;
    sinceStill_ = 0;
}

const std::vector<PixelRect>& FrameRenderer::finishFrame() {
    redrawn_.clear();
    const PixelRect whole{0, 0, image_->width(), image_->height()};
    const DisplayList& next = lists_[current_];
    const DisplayList& last = lists_[1 - current_];
    std::vector<PixelRect> areas;
    if (!whole_) {
        SoftwareCanvas mapping(*image_, scale_);
        long long total = 0;
        for (const Rect& r : last.changedAreas(next)) {
            const Vec2 a = mapping.toPixels(Vec2{r.minX(), r.maxY()});
            const Vec2 b = mapping.toPixels(Vec2{r.maxX(), r.minY()});
            const int x0 = int(std::floor(a.x)) - kMargin, y0 = int(std::floor(a.y)) - kMargin;
            const int x1 = int(std::ceil(b.x)) + kMargin, y1 = int(std::ceil(b.y)) + kMargin;
            const PixelRect p = PixelRect{x0, y0, x1 - x0, y1 - y0}.intersect(whole);
            if (p.empty()) continue;
            areas.push_back(p);
            total += p.area();
        }
        // Pixel margins can make neighbours overlap; overlapping redraws would be wasted.
        for (bool joined = true; joined;) {
            joined = false;
            for (size_t i = 0; i < areas.size() && !joined; ++i)
                for (size_t j = i + 1; j < areas.size(); ++j)
                    if (areas[i].overlaps(areas[j])) {
                        areas[i] = areas[i].unite(areas[j]);
                        areas.erase(areas.begin() + long(j));
                        joined = true;
                        break;
                    }
        }
        if (double(total) > kWholeShare * double(whole.area())) whole_ = true;
    }
    if (whole_) areas = {whole};
    updateStill(next, last, !areas.empty());
    for (const PixelRect& p : areas) redraw(p);
    whole_ = false;
    current_ = 1 - current_;
    return redrawn_;
}

}  // namespace engine
