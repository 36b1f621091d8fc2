#include "engine/render/FrameRenderer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>

#include "engine/render/SoftwareCanvas.h"

namespace engine {

namespace {
// Linear filtering and the rounding of edges reach a little past a command's bounds.
constexpr int kMargin = 2;
// Only when the changed pixels cover nearly everything is one redraw of the whole frame
// worth more than the pieces.
constexpr double kWholeShare = 0.9;
// Each redrawn rectangle costs a pass over the commands that touch it.
constexpr size_t kMaxRects = 16;
// More changed areas than this (a scrolled list, a cloud of sparks) are first snapped to a
// coarse grid, which keeps working out their union cheap.
constexpr size_t kExactInputs = 256;
constexpr int kFirstGrid = 16;
constexpr long long kFirstCells = 512;
// The still picture is made of the head that stayed unchanged through this many changed
// frames, and at most once in this many frames (making it costs a whole frame).
constexpr int kSteadyFrames = 8;
constexpr int kStillPause = 30;
// A redrawn part is split around an opaque cover this large, up to this many times.
constexpr long long kLeastCover = 2048;
constexpr int kCoverDepth = 3;
// Changed areas have this many covers of the last, unchanged commands cut out.
constexpr size_t kSteadyCovers = 6;

// The union of non-empty rectangles as disjoint ones, band by band: the rows between two
// consecutive top or bottom edges are covered by the same x intervals, and a band with the
// same intervals as the one above it lengthens that band's rectangles.
std::vector<PixelRect> bandsOf(const std::vector<PixelRect>& rects) {
    std::vector<int> edges;
    edges.reserve(rects.size() * 2);
    for (const PixelRect& r : rects) edges.push_back(r.y), edges.push_back(r.bottom());
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    // The rectangles that reach into the band, found top down.
    std::vector<const PixelRect*> byTop, active;
    for (const PixelRect& r : rects) byTop.push_back(&r);
    std::sort(byTop.begin(), byTop.end(),
              [](const PixelRect* a, const PixelRect* b) { return a->y < b->y; });
    size_t nextTop = 0;

    std::vector<PixelRect> out;
    std::vector<std::pair<int, int>> above, row;  // x intervals [from, to) of a band
    size_t aboveFirst = 0;                        // where the band above starts in `out`
    for (size_t k = 0; k + 1 < edges.size(); ++k) {
        const int y0 = edges[k], y1 = edges[k + 1];
        while (nextTop < byTop.size() && byTop[nextTop]->y <= y0)
            active.push_back(byTop[nextTop++]);
        std::erase_if(active, [y0](const PixelRect* r) { return r->bottom() <= y0; });
        // No edge lies inside the band, so each of these covers all of it.
        row.clear();
        for (const PixelRect* r : active) row.emplace_back(r->x, r->right());
        std::sort(row.begin(), row.end());
        size_t joined = 0;
        for (size_t i = 0; i < row.size(); ++i) {
            if (joined > 0 && row[i].first <= row[joined - 1].second)
                row[joined - 1].second = std::max(row[joined - 1].second, row[i].second);
            else
                row[joined++] = row[i];
        }
        row.resize(joined);
        // The bands follow each other without a gap, so equal intervals continue the shapes.
        if (!row.empty() && row == above) {
            for (size_t i = aboveFirst; i < out.size(); ++i) out[i].height += y1 - y0;
            continue;
        }
        aboveFirst = out.size();
        for (const auto& [from, to] : row) out.push_back({from, y0, to - from, y1 - y0});
        std::swap(above, row);
    }
    return out;
}

// `r` grown outwards to multiples of `grid`, kept inside `within`.
PixelRect snapped(const PixelRect& r, int grid, const PixelRect& within) {
    auto down = [grid](int v) {
        return v >= 0 ? v / grid * grid : -((-v + grid - 1) / grid * grid);
    };
    const int x0 = down(r.x), y0 = down(r.y);
    const int x1 = down(r.right() + grid - 1), y1 = down(r.bottom() + grid - 1);
    return PixelRect{x0, y0, x1 - x0, y1 - y0}.intersect(within);
}

// What is left of `r` around `hole` (inside it): the bands above and below, the sides
// between; some may be empty.
std::array<PixelRect, 4> around(const PixelRect& r, const PixelRect& hole) {
    return {PixelRect{r.x, r.y, r.width, hole.y - r.y},
            PixelRect{r.x, hole.bottom(), r.width, r.bottom() - hole.bottom()},
            PixelRect{r.x, hole.y, hole.x - r.x, hole.height},
            PixelRect{hole.right(), hole.y, r.right() - hole.right(), hole.height}};
}

// Top to bottom, then left to right.
bool readingOrder(const PixelRect& a, const PixelRect& b) {
    return std::tie(a.y, a.x, a.height, a.width) < std::tie(b.y, b.x, b.height, b.width);
}
}  // namespace

std::vector<PixelRect> FrameRenderer::regionOf(std::vector<PixelRect> rects, size_t maxRects) {
    maxRects = std::max<size_t>(maxRects, 1);
    std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
    if (rects.empty()) return {};
    PixelRect all;
    for (const PixelRect& r : rects) all = all.unite(r);

    std::vector<PixelRect> region;
    if (rects.size() <= kExactInputs) region = bandsOf(rects);
    // Too many pieces to merge pair by pair: coarser and coarser grids first, from one of
    // a few hundred cells. Once a cell is as large as everything, at most two by two cells
    // are left, two rectangles at most, so this ends.
    int grid = kFirstGrid;
    while ((long long)(all.width / grid + 1) * (all.height / grid + 1) > kFirstCells) grid *= 2;
    for (; region.empty() || region.size() > 2 * maxRects; grid *= 2) {
        std::vector<PixelRect> coarse;
        coarse.reserve(rects.size());
        for (const PixelRect& r : rects) coarse.push_back(snapped(r, grid, all));
        std::sort(coarse.begin(), coarse.end(), readingOrder);
        coarse.erase(std::unique(coarse.begin(), coarse.end()), coarse.end());
        region = bandsOf(coarse);
    }
    // Still too many: the two whose bounding box adds the fewest pixels become that box,
    // which takes in whatever else it reaches, so the rectangles stay disjoint.
    while (region.size() > maxRects) {
        size_t bestI = 0, bestJ = 1;
        long long bestWaste = LLONG_MAX;
        for (size_t i = 0; i < region.size(); ++i)
            for (size_t j = i + 1; j < region.size(); ++j) {
                const long long waste =
                    region[i].unite(region[j]).area() - region[i].area() - region[j].area();
                if (waste < bestWaste) bestWaste = waste, bestI = i, bestJ = j;
            }
        PixelRect box = region[bestI].unite(region[bestJ]);
        region.erase(region.begin() + long(bestJ));
        region.erase(region.begin() + long(bestI));
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t k = 0; k < region.size(); ++k)
                if (region[k].overlaps(box)) {
                    box = box.unite(region[k]);
                    region.erase(region.begin() + long(k));
                    grew = true;
                    break;
                }
        }
        region.push_back(box);
    }
    std::sort(region.begin(), region.end(), readingOrder);
    return region;
}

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
    const PixelRect bounds = area.intersect({0, 0, image_->width(), image_->height()});
    if (bounds.empty()) return;
    redrawPart(bounds, 0);
    image_->touch();
    redrawn_.push_back(bounds);
}

Rect FrameRenderer::designOf(const PixelRect& area) const {
    const float h = float(image_->height());
    return {float(area.x) / scale_, (h - float(area.bottom())) / scale_, float(area.width) / scale_,
            float(area.height) / scale_};
}

PixelRect FrameRenderer::coverOf(size_t command) {
    std::optional<PixelRect>& cover = covered_[command];
    if (!cover)
        cover = covers_.of(lists_[current_], lists_[current_].commands()[command], scale_,
                           image_->height());
    return *cover;
}

void FrameRenderer::redrawPart(const PixelRect& part, int depth) {
    const DisplayList& list = lists_[current_];
    const Rect design = designOf(part);
    SoftwareCanvas canvas(*image_, scale_);
    canvas.setBounds(part);

    // The command that paints most of the part opaquely hides everything before it there.
    size_t best = 0;
    PixelRect bestCover;
    if (depth < kCoverDepth) {
        for (size_t i = stillCount_; i < list.commands().size(); ++i) {
            if (!list.commands()[i].bounds.intersects(design)) continue;
            const PixelRect cover = coverOf(i).intersect(part);
            if (cover.area() > bestCover.area()) best = i, bestCover = cover;
        }
    }
    if (bestCover.area() >= kLeastCover) {
        canvas.setBounds(bestCover);
        list.replay(canvas, designOf(bestCover), best);
        for (const PixelRect& piece : around(part, bestCover))
            if (!piece.empty()) redrawPart(piece, depth + 1);
        return;
    }

    if (stillCount_ > 0) {
        const size_t stride = size_t(image_->width()) * 4;
        const uint8_t* from = still_->pixels().data();
        uint8_t* to = image_->pixels().data();
        for (int y = part.y; y < part.bottom(); ++y) {
            const size_t at = size_t(y) * stride + size_t(part.x) * 4;
            std::memcpy(to + at, from + at, size_t(part.width) * 4);
        }
    } else {
        canvas.clear(kBackground, 255);
    }
    list.replay(canvas, design, stillCount_);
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

void FrameRenderer::keepSteadyCovers(std::vector<PixelRect>& changed, size_t tailFrom) {
    if (changed.empty()) return;
    // The largest few covers over the changed areas are worth cutting out; each can split a
    // rectangle in four.
    PixelRect all;
    for (const PixelRect& r : changed) all = all.unite(r);
    const Rect reach = designOf(all);
    const DisplayList& list = lists_[current_];
    std::vector<PixelRect> covers;
    for (size_t i = tailFrom; i < list.commands().size(); ++i) {
        if (!list.commands()[i].bounds.intersects(reach)) continue;
        for (const PixelRect& cover :
             covers_.allOf(list, list.commands()[i], scale_, image_->height()))
            if (cover.area() >= kLeastCover) covers.push_back(cover);
    }
    std::sort(covers.begin(), covers.end(),
              [](const PixelRect& a, const PixelRect& b) { return a.area() > b.area(); });
    if (covers.size() > kSteadyCovers) covers.resize(kSteadyCovers);
    for (const PixelRect& c : covers) {
        std::vector<PixelRect> left;
        left.reserve(changed.size());
        for (const PixelRect& r : changed) {
            const PixelRect overlap = r.intersect(c);
            if (overlap.empty()) {
                left.push_back(r);
                continue;
            }
            for (const PixelRect& piece : around(r, overlap))
                if (!piece.empty()) left.push_back(piece);
        }
        changed = std::move(left);
    }
}

const std::vector<PixelRect>& FrameRenderer::finishFrame() {
    redrawn_.clear();
    const PixelRect whole{0, 0, image_->width(), image_->height()};
    const DisplayList& next = lists_[current_];
    covered_.assign(next.commands().size(), std::nullopt);
    const DisplayList& last = lists_[1 - current_];
    std::vector<PixelRect> areas;
    if (!whole_) {
        SoftwareCanvas mapping(*image_, scale_);
        std::vector<PixelRect> changed;
        size_t sameTail = 0;
        for (const Rect& r : last.changedAreas(next, &sameTail)) {
            const Vec2 a = mapping.toPixels(Vec2{r.minX(), r.maxY()});
            const Vec2 b = mapping.toPixels(Vec2{r.maxX(), r.minY()});
            const int x0 = int(std::floor(a.x)) - kMargin, y0 = int(std::floor(a.y)) - kMargin;
            const int x1 = int(std::ceil(b.x)) + kMargin, y1 = int(std::ceil(b.y)) + kMargin;
            const PixelRect p = PixelRect{x0, y0, x1 - x0, y1 - y0}.intersect(whole);
            if (!p.empty()) changed.push_back(p);
        }
        keepSteadyCovers(changed, next.commands().size() - sameTail);
        areas = regionOf(std::move(changed), kMaxRects);
        long long total = 0;
        for (const PixelRect& p : areas) total += p.area();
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
