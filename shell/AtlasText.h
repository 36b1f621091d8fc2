#pragma once
// The text that describes the frames of a packed atlas, one frame a line:
//     name width height x y x2 y2
// name a word of at most 255 bytes, width and height in pixels, the four decimals in units
// of 1024 pixels (x, y the frame's top-left corner on the image, y downwards; x2 and y2 are
// read and not used). The first empty line ends the list.
//
// Read with bounds: a longer name or a line that lacks any of the seven fields (or holds a
// value that is not a number) is skipped with a log line; a CR before the line feed is
// dropped, so a file written with CRLF reads the same.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"

namespace shell {

struct AtlasEntry {
    std::string name;
    engine::Rect rect;  // pixels, origin top-left, y downwards

    bool operator==(const AtlasEntry&) const = default;
};

inline constexpr size_t kMaxAtlasNameBytes = 255;

// `fileForLog` names the file in the log lines of skipped lines.
std::vector<AtlasEntry> parseAtlasText(std::string_view text, std::string_view fileForLog = {});

}  // namespace shell
