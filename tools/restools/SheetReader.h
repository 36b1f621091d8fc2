#pragma once
// Reads a sheet's property list back, for the contact sheet, the tests and the resource check.

#include <string>
#include <string_view>
#include <vector>

#include "tools/restools/Sheet.h"

namespace restools {

struct SheetInfo {
    std::string texture;
    std::vector<FrameRect> frames;
    bool ok = false;  // a well-formed plist with a texture and a frames dictionary
};

SheetInfo readSheetPlist(std::string_view xml);

}  // namespace restools
