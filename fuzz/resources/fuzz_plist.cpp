// Property lists from arbitrary bytes: never a crash, a hang or a non-dictionary result.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/resources/PropertyList.h"

namespace {

// Touches every value so that a broken tree would show under the sanitizers.
size_t walk(const engine::PlistValue& value) {
    size_t n = 1 + value.string().size();
    for (const auto& [key, child] : value.dict()) n += key.size() + walk(child);
    for (const auto& child : value.array()) n += walk(child);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::PlistValue value = engine::PropertyList::parse(text, "fuzz.plist");
    if (!value.isDict()) std::abort();
    walk(value);
    (void)value["frames"]["a.png"].integerFor("x");
    return 0;
}
