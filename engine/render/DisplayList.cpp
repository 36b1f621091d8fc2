#include "engine/render/DisplayList.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

bool isEmpty(const Rect& r) {
    return !(r.size.width > 0) || !(r.size.height > 0);
}

Rect boundsOf(std::span<const Vertex> vertices) {
    float x0 = vertices[0].position.x, x1 = x0;
    float y0 = vertices[0].position.y, y1 = y0;
    for (const Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool sameVertex(const Vertex& a, const Vertex& b) {
    return a.position == b.position && a.texCoord == b.texCoord && a.color == b.color &&
           a.alpha == b.alpha;
}

}  // namespace

Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (!(x1 > x0) || !(y1 > y0)) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

void DisplayList::drawTriangles(const Image* texture, std::span<const Vertex> vertices,
                                BlendMode blend) {
    const size_t usable = vertices.size() / 3 * 3;
    if (usable == 0) return;
    vertices = vertices.first(usable);
    Command command;
    command.bounds = boundsOf(vertices);
    if (!clips_.empty()) {
        command.clip = clips_.back();
        command.bounds = intersection(command.bounds, clips_.back());
        if (isEmpty(command.bounds)) return;  // wholly clipped away
    }
    // The texture is held for as long as the command is: see the header.
    command.texture = const_cast<Image*>(texture);
    command.textureVersion = texture ? texture->version() : 0;
    command.blend = blend;
    command.first = uint32_t(vertices_.size());
    command.count = uint32_t(vertices.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    commands_.push_back(std::move(command));
}

void DisplayList::pushClip(const Rect& rect) {
    clips_.push_back(clips_.empty() ? rect : intersection(rect, clips_.back()));
}

void DisplayList::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void DisplayList::clear() {
    commands_.clear();
    vertices_.clear();
    clips_.clear();
}

void DisplayList::replay(Canvas& target, const std::optional<Rect>& area, size_t first) const {
    for (size_t i = first; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        // Bounds of lines and points may be thin; intersects() keeps edges.
        if (area && !c.bounds.intersects(*area)) continue;
        if (c.clip) target.pushClip(*c.clip);
        target.drawTriangles(c.texture.get(), verticesOf(c), c.blend);
        if (c.clip) target.popClip();
    }
}

size_t DisplayList::sameHead(const DisplayList& other, size_t limit) const {
    const size_t most = std::min({limit, commands_.size(), other.commands_.size()});
    size_t head = 0;
    while (head < most && sameDrawing(commands_[head], other, other.commands_[head])) ++head;
    return head;
}

void DisplayList::assignHead(const DisplayList& other, size_t count) {
    clear();
    count = std::min(count, other.commands_.size());
    commands_.assign(other.commands_.begin(), other.commands_.begin() + long(count));
    const uint32_t end = count ? commands_.back().first + commands_.back().count : 0;
    vertices_.assign(other.vertices_.begin(), other.vertices_.begin() + end);
}

bool DisplayList::sameDrawing(const Command& mine, const DisplayList& other,
                              const Command& theirs) const {
    if (mine.texture.get() != theirs.texture.get() ||
        mine.textureVersion != theirs.textureVersion || mine.blend != theirs.blend ||
        mine.clip != theirs.clip || mine.count != theirs.count)
        return false;
    const Vertex* a = vertices_.data() + mine.first;
    const Vertex* b = other.vertices_.data() + theirs.first;
    for (uint32_t i = 0; i < mine.count; ++i)
        if (!sameVertex(a[i], b[i])) return false;
    return true;
}

std::vector<Rect> DisplayList::changedAreas(const DisplayList& next, size_t* sameTail) const {
    const auto& before = commands_;
    const auto& after = next.commands_;
    // What both frames begin and end with is unchanged; only the middle is compared.
    size_t head = 0;
    while (head < before.size() && head < after.size() &&
           sameDrawing(before[head], next, after[head]))
        ++head;
    size_t tailBefore = before.size(), tailAfter = after.size();
    while (tailBefore > head && tailAfter > head &&
           sameDrawing(before[tailBefore - 1], next, after[tailAfter - 1]))
        --tailBefore, --tailAfter;
    if (sameTail) *sameTail = after.size() - tailAfter;

    // A command that changed only its colour, or moved back, gives the same bounds twice.
    std::vector<Rect> areas;
    auto add = [&](const Rect& r) {
        if (!isEmpty(r) && (areas.empty() || areas.back() != r)) areas.push_back(r);
    };
    if (tailBefore - head == tailAfter - head) {
        // The same number of commands: the changes are where the pairs differ.
        for (size_t i = 0; head + i < tailBefore; ++i) {
            const Command& a = before[head + i];
            const Command& b = after[head + i];
            if (sameDrawing(a, next, b)) continue;
            add(a.bounds);
            add(b.bounds);
        }
    } else {
        for (size_t i = head; i < tailBefore; ++i) add(before[i].bounds);
        for (size_t i = head; i < tailAfter; ++i) add(after[i].bounds);
    }
    return areas;
}

}  // namespace engine
