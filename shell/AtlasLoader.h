#pragma once
// The loader of the one packed atlas whose frames a text file describes (AtlasText.h). It
// keeps its frames by name, outside the sprite-frame cache, until it is destroyed; the bird
// flight game makes its sprites from them.

#include <string>
#include <string_view>

#include "engine/base/Image.h"
#include "engine/core/RefMap.h"

namespace shell {

class AtlasLoader {
  public:
    // The single loader, made empty on first use.
    static AtlasLoader* getInstance();
    // Lets go of every frame and forgets the loader; the next `getInstance` makes a new one.
    static void destroyInstance();

    virtual ~AtlasLoader() = default;
    virtual bool init() { return true; }

    // Adds a frame, cut from `texture`, for every line of the atlas text `file` (read through
    // the file locator); a frame of a name already held replaces it. A missing file or
    // texture adds nothing.
    void loadAtlas(std::string_view file, engine::Image* texture);
    // The same on the image "atlas.png".
    void loadAtlas(std::string_view file);

    // The frame of that name, or null; the loader keeps it.
    engine::SpriteFrame* getSpriteFrameByName(std::string_view name) const;
    size_t frameCount() const { return frames_.size(); }

  private:
    AtlasLoader() = default;

    engine::RefMap<engine::SpriteFrame> frames_;
};

}  // namespace shell
