#include "shell/Language.h"

#include "engine/resources/FileLocator.h"
#include "engine/resources/PropertyList.h"

namespace shell {
namespace {

constexpr std::string_view kTableFile = "language.plist";

// The table read last, by the file it came from: the game list alone asks for sixty texts
// while it is built, and reading the table for each would be wasted work. A run keeps the
// language it started with, so the file only changes when the resource folders do.
struct CachedTable {
    std::string path;
    engine::PlistValue table;
};

const engine::PlistValue& table() {
    static CachedTable cached;
    engine::FileLocator& locator = engine::FileLocator::instance();
    const std::string path = locator.exists(kTableFile) ? locator.fullPath(kTableFile) : "";
    if (path.empty()) {
        static const engine::PlistValue empty{engine::PlistDict{}};
        locator.fullPath(kTableFile);  // logs the missing table once
        return empty;
    }
    if (path != cached.path) {
        cached.table = engine::PropertyList::load(locator, kTableFile);
        cached.path = path;
    }
    return cached.table;
}

}  // namespace

std::string Language::getStringByKey(std::string_view key) {
    return table().stringFor(key);
}

}  // namespace shell
