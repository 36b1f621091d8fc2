/*
 * Turns sprite sheets into frames kept in one map by name. The addSheet overloads differ in where
 * the picture comes from; once the property list is found and the picture is there, they hand over
 * to addSheetFrames, which checks each rectangle and adds the good ones. An unusable sheet adds
 * nothing, while a bad rectangle costs only its own frame. A global pointer, which does not own
 * its cache, selects what instance() returns, so a cache must be uninstalled before it is
 * destroyed.
 */
#include "engine/resources/SpriteFrameCache.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/resources/FileLocator.h"
#include "engine/resources/ImageCache.h"
#include "engine/resources/PropertyList.h"

namespace engine {
namespace {

SpriteFrameCache* current = nullptr;

// The log key holds the sheet's name but not the reason, so different failures of one sheet share
// a key.
void logSheet(std::string_view sheet, const std::string& what) {
    logOnce(LogLevel::Warn, "engine", "sheet:" + std::string(sheet),
            "sprite sheet \"" + std::string(sheet) + "\" skipped: " + what);
}

// A whole number held as an integer (or as a real without a fraction) within +-2^24.
bool wholeNumber(const PlistValue& value, long& out) {
    // Up to 2^24 a float holds each whole number exactly, which the later conversion to Rect
    // relies on. A real 3.0 gives 3, while 3.5 is refused.
    if (value.isInteger()) {
        int64_t v = value.integer();
        if (v < -(1 << 24) || v > (1 << 24)) return false;
        out = static_cast<long>(v);
        return true;
    }
    if (value.isReal()) {
        double v = value.real();
        if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > double(1 << 24)) return false;
        // The range was tested first because converting a double that does not fit into long is
        // undefined.
        out = static_cast<long>(v);
        return true;
    }
    return false;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    if (!current) {
        // Built on the first such call and kept until the process ends; frames added to it do not
        // appear in a cache installed later.
        static SpriteFrameCache fallback(FileLocator::instance(), ImageCache::instance());
        logOnce(LogLevel::Warn, "engine", "frame-cache-fallback",
                "sprite-frame cache used with no engine running; using a default cache");
        return fallback;
    }
    return *current;
}

SpriteFrameCache* SpriteFrameCache::installed() {
    return current;
}

void SpriteFrameCache::install(SpriteFrameCache* cache) {
    current = cache;
}

void SpriteFrameCache::uninstall(SpriteFrameCache* cache) {
    // The comparison lets a cache that was already replaced uninstall itself without removing its
    // successor.
    if (current == cache) current = nullptr;
}

SpriteFrameCache::SpriteFrameCache(FileLocator& locator, ImageCache& images)
    : locator_(locator), images_(images) {}

Strong<SpriteFrame> SpriteFrameCache::makeFrame(Image* image, Rect rect, std::string name) {
    // A null frame is passed on quietly; add then refuses it and returns false.
    if (!image) return nullptr;
    return makeStrong<SpriteFrame>(Strong<Image>(image), rect, std::move(name));
}

int SpriteFrameCache::addSheet(std::string_view plistName) {
    // Tested before loading so that a missing file gets its own message instead of the one about a
    // missing texture name.
    if (!locator_.exists(plistName)) {
        logSheet(plistName, "not found");
        return 0;
    }
    PlistValue sheet = PropertyList::load(locator_, plistName);
    const std::string& texture = sheet.stringFor("texture");
    if (texture.empty()) {
        logSheet(plistName, "it names no texture");
        return 0;
    }
    Image* image = images_.image(texture);
    if (!image) {
        logSheet(plistName, "its texture \"" + texture + "\" cannot be loaded");
        return 0;
    }
    return addSheetFrames(sheet, image, plistName);
}

int SpriteFrameCache::addSheet(std::string_view plistName, std::string_view imageName) {
    if (!locator_.exists(plistName)) {
        logSheet(plistName, "not found");
        return 0;
    }
    // The picture is looked up before the list is parsed, so a missing picture costs no parsing.
    Image* image = images_.image(imageName);
    if (!image) {
        logSheet(plistName, "its picture \"" + std::string(imageName) + "\" cannot be loaded");
        return 0;
    }
    return addSheetFrames(PropertyList::load(locator_, plistName), image, plistName);
}

int SpriteFrameCache::addSheet(std::string_view plistName, Image* image) {
    if (!image) {
        logSheet(plistName, "no picture given");
        return 0;
    }
    if (!locator_.exists(plistName)) {
        logSheet(plistName, "not found");
        return 0;
    }
    return addSheetFrames(PropertyList::load(locator_, plistName), image, plistName);
}

int SpriteFrameCache::addSheetFrames(const PlistValue& sheet, Image* image,
                                     std::string_view sheetName) {
    const PlistValue& frames = sheet["frames"];
    if (!frames.isDict() || !image) {
        logSheet(sheetName, "it has no \"frames\" dictionary");
        return 0;
    }
    int added = 0;
    for (const auto& [name, entry] : frames.dict()) {
        long x = 0, y = 0, w = 0, h = 0;
        // Evaluation stops at the first value that is not whole, leaving the others at zero, so
        // the rectangle means something only when all four passed.
        bool whole = wholeNumber(entry["x"], x) && wholeNumber(entry["y"], y) &&
                     wholeNumber(entry["w"], w) && wholeNumber(entry["h"], h);
        // The sums cannot overflow, as each value is at most 2^24. On a picture 256 wide, x = 200
        // with w = 56 fits exactly and w = 57 is skipped.
        if (!whole || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > image->width() ||
            y + h > image->height()) {
            logf(LogLevel::Warn, "engine",
                 "sprite sheet \"%.*s\": frame \"%s\" skipped, its rectangle is not whole "
                 "pixels inside the %d x %d picture",
                 int(sheetName.size()), sheetName.data(), name.c_str(), image->width(),
                 image->height());
            continue;
        }
        Rect rect{float(x), float(y), float(w), float(h)};
        // A name already known is not counted, so the result can be smaller than the number of
        // valid rectangles.
        if (add(name, makeFrame(image, rect, name))) ++added;
    }
    return added;
}

// The first definition wins across sheets too, so loading order decides. Entries are not replaced
// or erased here, which keeps pointers from frame() usable as long as the cache lives.
bool SpriteFrameCache::add(std::string_view name, Strong<SpriteFrame> frame) {
    if (!frame) return false;
    auto known = frames_.find(name);
    if (known != frames_.end()) {
        logOnce(LogLevel::Warn, "engine", "frame-duplicate:" + std::string(name),
                "sprite frame \"" + std::string(name) +
                    "\" defined twice; the first definition is kept");
        return false;
    }
    frames_.emplace(std::string(name), std::move(frame));
    return true;
}

SpriteFrame* SpriteFrameCache::frame(std::string_view name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

}  // namespace engine
