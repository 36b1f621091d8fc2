#pragma once
// Every named frame of the run, in one name space. Frames come from sheets: a property list
// `{ texture: "x.png", frames: { name: { x, y, w, h } } }` (integer pixels, origin top-left,
// y downwards, never trimmed or rotated) on its picture from the image cache.

#include <map>
#include <string>
#include <string_view>

#include "engine/base/Counted.h"
#include "engine/base/Image.h"

namespace engine {

class FileLocator;
class ImageCache;
class PlistValue;

class SpriteFrameCache {
  public:
    // The cache installed by the running engine.
    static SpriteFrameCache& instance();
    // The installed instance, or null.
    static SpriteFrameCache* installed();
    static void install(SpriteFrameCache* cache);
    // Uninstalls `cache` if it is the one installed.
    static void uninstall(SpriteFrameCache* cache);

    SpriteFrameCache(FileLocator& locator, ImageCache& images);

    // Adds the frames of the sheet `plistName` on the picture its "texture" names. Returns the
    // number of frames added; a missing or unusable sheet adds none and logs one line.
    int addSheet(std::string_view plistName);
    // The same on the picture `imageName` (looked up in the image cache) instead.
    int addSheet(std::string_view plistName, std::string_view imageName);
    // The same on a picture already decoded.
    int addSheet(std::string_view plistName, Image* image);
    // Adds the frames described by a parsed sheet; `sheetName` names it in log lines.
    int addSheetFrames(const PlistValue& sheet, Image* image, std::string_view sheetName);

    // Adds one frame; a name already present keeps its first frame (the duplicate is logged)
    // and false is returned.
    bool add(std::string_view name, Strong<SpriteFrame> frame);
    // The frame of that name, or null. Silent: callers log what a missing frame means.
    SpriteFrame* frame(std::string_view name) const;
    bool contains(std::string_view name) const { return frame(name) != nullptr; }
    size_t size() const { return frames_.size(); }

    // A frame of `image` with `rect` in image pixels (top-left origin, y down).
    static Strong<SpriteFrame> makeFrame(Image* image, Rect rect, std::string name = {});

  private:
    FileLocator& locator_;
    ImageCache& images_;
    std::map<std::string, Strong<SpriteFrame>, std::less<>> frames_;
};

}  // namespace engine
