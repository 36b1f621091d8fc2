/*
 * Turns the command line into a `ProgramOptions`, or into a message about the first argument that
 * doesn't fit. Arguments are read from left to right, and a value may follow its option (`--seed
 * 7`) or be joined to it (`--seed=7`). If an option with a value is given twice, the later one
 * wins. Nothing is printed and no file is looked at here; that is left to the caller.
 */
#include "engine/desktop/ProgramOptions.h"

#include <charconv>

namespace engine {

namespace {

constexpr int kMaxFrameSide = 4096;

// The whole text must be the number. "12x" stops before the end and is refused, and so are an
// empty text, a leading space or plus sign, a number too large for T, and a minus sign when T is
// unsigned.
template <typename T>
std::optional<T> parseNumber(std::string_view text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
    return value;
}

}  // namespace

std::optional<Size> parseFrameSize(std::string_view text) {
    // Splits at the first x: "1080x2340" gives 1080 and 2340. "1080x" leaves an empty height and
    // "10x20x30" leaves "20x30", both of which `parseNumber` refuses.
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return {};
    auto w = parseNumber<int>(text.substr(0, x));
    auto h = parseNumber<int>(text.substr(x + 1));
    if (!w || !h || *w <= 0 || *h <= 0 || *w > kMaxFrameSide || *h > kMaxFrameSide) return {};
    return Size{float(*w), float(*h)};
}

const char* programUsage() {
    return "usage: playshelf [--headless] [--frame WxH] [--language en|zh] [--data-dir DIR]\n"
           "                 [--resources DIR] [--seed N] [--script FILE|-] [--no-ad-reward]\n";
}

std::variant<ProgramOptions, std::string> parseProgramOptions(
    std::span<const std::string_view> args) {
    ProgramOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view value;
        bool inlineValue = false;
        if (arg.starts_with("--")) {
            // Only the first equals sign splits, so `--data-dir=/a=b` names the folder "/a=b".
            if (size_t eq = arg.find('='); eq != std::string_view::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        }
        // Steps `i` past the value so that the loop doesn't read it as an option. The next
        // argument is taken whatever it looks like, which is what lets `--script -` through.
        auto takeValue = [&]() -> std::optional<std::string_view> {
            if (inlineValue) return value;
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        auto missing = [&] { return std::string("option ") + std::string(arg) + " needs a value"; };

        // Options without a value refuse a joined one: `--headless=1` matches no branch and ends
        // as an unknown option.
        if (arg == "--headless" && !inlineValue) {
            options.headless = true;
        } else if (arg == "--no-ad-reward" && !inlineValue) {
            options.adRewards = false;
        } else if ((arg == "--help" || arg == "-h") && !inlineValue) {
            options.help = true;
        } else if (arg == "--frame") {
            auto v = takeValue();
            if (!v) return missing();
            options.frame = parseFrameSize(*v);
            if (!options.frame)
                return "bad --frame \"" + std::string(*v) +
                       "\": expected WxH with sides of 1 to 4096 pixels, e.g. 1080x2340";
        } else if (arg == "--language") {
            auto v = takeValue();
            if (!v) return missing();
            if (*v != "en" && *v != "zh")
                return "bad --language \"" + std::string(*v) + "\": expected en or zh";
            options.language = std::string(*v);
        } else if (arg == "--data-dir" || arg == "--resources" || arg == "--script") {
            auto v = takeValue();
            // An empty value is refused too, because an empty string in these fields means that
            // the option wasn't given.
            if (!v || v->empty()) return missing();
            std::string& target = arg == "--data-dir"    ? options.dataDir
                                  : arg == "--resources" ? options.resources
                                                         : options.script;
            target = std::string(*v);
        } else if (arg == "--seed") {
            auto v = takeValue();
            if (!v) return missing();
            options.seed = parseNumber<uint64_t>(*v);
            if (!options.seed)
                return "bad --seed \"" + std::string(*v) + "\": expected a whole number";
        } else {
            // Quotes the argument as typed, since `arg` has already lost its "=value" part.
            return "unknown option \"" + std::string(args[i]) + "\"";
        }
    }
    return options;
}

}  // namespace engine
