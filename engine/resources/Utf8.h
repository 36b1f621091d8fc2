#pragma once
// UTF-8 decoding for text layout: letters are counted in code points.

#include <string>
#include <string_view>

namespace engine {

// Decodes `text`; a malformed or cut sequence becomes U+FFFD and decoding goes on with the
// next byte, so any bytes give a usable text.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);
// The number of code points `decodeUtf8` gives.
size_t countCodePoints(std::string_view text);

}  // namespace engine
