// Bitmap-font descriptors from arbitrary bytes: refused or parsed within bounds.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/resources/BitmapFont.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

// A null font is a proper refusal; one that is returned must have a line height of at least 1 and
// a page file name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Strong<engine::BitmapFont> font = engine::BitmapFont::parse(text, "fuzz.fnt");
    if (!font) return 0;
    if (font->lineHeight() < 1 || font->pageFile().empty()) std::abort();
    // Looks up the ASCII codes, most of which may have no glyph. The kerning result is dropped, as
    // only the lookup itself is exercised.
    for (char32_t c = 0; c < 128; ++c) {
        if (const engine::BitmapGlyph* g = font->glyph(c)) {
            if (g->width < 0 || g->height < 0 || g->x < 0 || g->y < 0) std::abort();
        }
        (void)font->kerning(c, c + 1);
    }
    return 0;
}
