/*
 * Turns an atlas text and its picture into named frames held by one shared loader. Each entry from
 * parseAtlasText becomes a frame in frames_, where getSpriteFrameByName looks it up; repeated
 * loads add to the same map. Destroying the loader drops its hold on the frames, so code that uses
 * one for longer must keep its own reference.
 */
#include "shell/AtlasLoader.h"

#include "engine/base/Log.h"
#include "engine/resources/FileLocator.h"
#include "engine/resources/ImageCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "shell/AtlasText.h"

namespace shell {
namespace {
AtlasLoader* sharedLoader = nullptr;
}  // namespace

AtlasLoader* AtlasLoader::getInstance() {
    if (!sharedLoader) {
        sharedLoader = new AtlasLoader();
        sharedLoader->init();
    }
    return sharedLoader;
}

void AtlasLoader::destroyInstance() {
    delete sharedLoader;
    sharedLoader = nullptr;
}

void AtlasLoader::loadAtlas(std::string_view file, engine::Image* texture) {
    const std::string text = engine::FileLocator::instance().readText(file);
    // Checked before parsing, because every frame is cut from this picture.
    if (!texture) {
        engine::logf(engine::LogLevel::Warn, "engine", "atlas %.*s has no picture; no frames",
                     int(file.size()), file.data());
        return;
    }
    for (const AtlasEntry& entry : parseAtlasText(text, file))
        frames_.insert(entry.name,
                       engine::SpriteFrameCache::makeFrame(texture, entry.rect, entry.name).get());
}

void AtlasLoader::loadAtlas(std::string_view file) {
    loadAtlas(file, engine::ImageCache::instance().image("atlas.png"));
}

engine::SpriteFrame* AtlasLoader::getSpriteFrameByName(std::string_view name) const {
    return frames_.at(name);
}

}  // namespace shell
