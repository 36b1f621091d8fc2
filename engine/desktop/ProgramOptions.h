#pragma once
// The command line of the program:
//   playshelf [--headless] [--frame WxH] [--language en|zh] [--data-dir DIR]
//             [--resources DIR] [--seed N] [--script FILE|-] [--no-ad-reward]

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/Geometry.h"

namespace engine {

struct ProgramOptions {
    bool headless = false;
    std::optional<Size> frame;            // pixels
    std::optional<std::string> language;  // "en" or "zh"
    std::string dataDir;                  // "" = the default data folder
    std::string resources;                // "" = found from the executable
    std::optional<uint64_t> seed;
    std::string script;  // a file, "-" for standard input, "" for none
    bool adRewards = true;
    bool help = false;
};

// The options, or what is wrong with them.
std::variant<ProgramOptions, std::string> parseProgramOptions(
    std::span<const std::string_view> args);
const char* programUsage();

// "WxH" with whole positive sizes up to 4096 (a bigger frame is no window a display shows, and
// its pixels alone would take hundreds of megabytes); nothing when malformed.
std::optional<Size> parseFrameSize(std::string_view text);

}  // namespace engine
