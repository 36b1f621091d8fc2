#pragma once
// Pictures by resource name: each file is found through the file locator and loaded once;
// pixels and size are kept for the run. A PNG with raw pixels beside it (written by the
// resource tool) is mapped read-only from those, so nothing is decoded and pages come in as
// they are drawn; any other PNG is decoded through SDL2_image (no window needed).

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Counted.h"
#include "engine/base/Image.h"

namespace engine {

class FileLocator;

class ImageCache {
  public:
    // Larger pictures are refused before decoding, so a damaged header cannot ask for
    // gigabytes.
    static constexpr int kMaxSide = 8192;

    // The cache installed by the running engine.
    static ImageCache& instance();
    // The installed instance, or null.
    static ImageCache* installed();
    static void install(ImageCache* cache);
    // Uninstalls `cache` if it is the one installed.
    static void uninstall(ImageCache* cache);

    explicit ImageCache(FileLocator& locator);

    // The picture of the resource `name`, decoded on first use; null (with one log line per
    // name) when it is missing or cannot be decoded. "fonts/a.png" and "a.png" that resolve to
    // one file share one image.
    Image* image(std::string_view name);
    // Puts a picture made elsewhere under a name; an existing entry of that name is kept.
    Image* add(std::string_view name, Strong<Image> image);
    bool contains(std::string_view name) const;
    size_t size() const { return byPath_.size(); }

    // Loads the pictures of `names` that are not cached yet and caches them as `image` would:
    // raw pixels are mapped, the other PNGs decoded side by side on short-lived worker
    // threads joined before returning. Start-up code that loads many sheets calls it first;
    // afterwards `image` finds them loaded.
    void preload(const std::vector<std::string>& names);

    // Decodes PNG bytes into straight RGBA; null with a log line naming `nameForLog` when the
    // bytes are not a PNG of an acceptable size or fail to decode.
    static Strong<Image> decodePng(std::string_view bytes, std::string_view nameForLog);
    // The same without logging: `why` says what failed. Safe on any thread.
    static Strong<Image> decodePngQuietly(std::string_view bytes, std::string_view name,
                                          std::string& why);

    // Gives back the resident pages of every mapped picture. Nothing is unloaded: what is
    // drawn next comes back from the file cache. Called when a screen replaces another, so
    // the pages of games no longer shown do not stay in the program's memory.
    void releaseIdlePages();
    // How many cached pictures are mapped raw pixels rather than decoded ones.
    size_t mappedCount() const;

    FileLocator& locator() { return locator_; }

  private:
    Image* remember(std::string_view name, Strong<Image> image);

    FileLocator& locator_;
    std::map<std::string, Strong<Image>, std::less<>> byName_;
    std::map<std::string, Strong<Image>, std::less<>> byPath_;
};

}  // namespace engine
