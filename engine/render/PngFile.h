#pragma once
// Pictures to and from PNG files (screenshots, test comparisons). Needs no window.

#include <string>

#include "engine/base/Counted.h"
#include "engine/base/Image.h"

namespace engine {

// Writes `image` (straight RGBA) as a PNG file; false, with a log line, when it cannot.
bool writePng(const Image& image, const std::string& path);
// Reads a PNG file into straight RGBA pixels; null, with a log line, when it cannot.
Strong<Image> readPng(const std::string& path);

}  // namespace engine
