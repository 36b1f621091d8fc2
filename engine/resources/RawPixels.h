#pragma once
// Raw pixel files: the decoded straight RGBA bytes of a PNG, written by the resource tool
// beside it as "<file>.png.rgba" and mapped read-only by the image cache, so that loading a
// sheet needs no decoding and its pages come in only when something draws from them.
//
// Layout: a 64-byte header (the magic "PSRGBA1", width, height, and the stamp of the PNG it
// was made from), then width * height * 4 bytes, row 0 at the top, exactly as the PNG
// decodes. A raw file whose stamp does not match its PNG is not used.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Counted.h"
#include "engine/base/Image.h"

namespace engine {

class RawPixels {
  public:
    static constexpr std::string_view kSuffix = ".rgba";
    static constexpr size_t kHeaderSize = 64;

    // What identifies one version of a PNG file without decoding it: its size, its header
    // chunk's picture size, and a checksum over its first and last 64 bytes (these hold the
    // header chunk and the checksums of the compressed pixels, so another picture gives
    // another stamp).
    struct Stamp {
        uint64_t fileSize = 0;
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t checksum = 0;
        bool operator==(const Stamp&) const = default;
    };

    // The raw file that belongs beside `pngPath`.
    static std::string rawPathFor(const std::string& pngPath) {
        return pngPath + std::string(kSuffix);
    }

    // Reads the stamp of the PNG at `pngPath`; false with `why` when it cannot be read or is
    // no PNG.
    static bool stampOf(const std::string& pngPath, Stamp& stamp, std::string& why);

    // Maps the raw file at `rawPath` read-only as the pixels of a picture named `name`; null
    // with `why` when it is missing, damaged, or made from another version of the PNG
    // (`stamp`). Safe on any thread.
    static Strong<Image> map(const std::string& rawPath, const Stamp& stamp, std::string_view name,
                             std::string& why);

    // Writes `image` as the raw file of the PNG stamped `stamp`: into a temporary file that
    // then replaces `rawPath`, so a running program that has the old file mapped keeps it
    // intact. Runs of zero pages are left as holes. False with `why` on failure.
    static bool write(const std::string& rawPath, const Image& image, const Stamp& stamp,
                      std::string& why);
};

}  // namespace engine
