/*
 * Parses the atlas text line by line into names and pixel rectangles. Each line is split into
 * words and checked for field count, name length, numbers and size, in that order; a line that
 * fails is logged and passed over, and reading goes on with the next. The words are views into the
 * caller's text, and only the name of an accepted line is copied.
 */
#include "shell/AtlasText.h"

#include <charconv>
#include <cmath>

#include "engine/base/Log.h"

namespace shell {
namespace {

constexpr float kUnit = 1024;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        // Blanks at the end of a line leave an empty word, which is dropped here.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

template <typename T>
bool number(std::string_view word, T& out) {
    const char* end = word.data() + word.size();
    auto [ptr, error] = std::from_chars(word.data(), end, out);
    // The whole word has to be used up, so "12px" is refused, and so is "1.5" for an integer
    // field.
    if (error != std::errc() || ptr != end) return false;
    // from_chars also accepts "inf" and "nan" for floating-point types, and neither can be a
    // position.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

void skip(std::string_view file, int lineNumber, const char* why) {
    engine::logf(engine::LogLevel::Warn, "engine", "atlas %.*s line %d skipped: %s",
                 int(file.size()), file.data(), lineNumber, why);
}

}  // namespace

std::vector<AtlasEntry> parseAtlasText(std::string_view text, std::string_view fileForLog) {
    std::vector<AtlasEntry> entries;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t feed = text.find('\n');
        std::string_view line = text.substr(0, feed);
        // A last line without a line feed was taken whole above, since a count of npos reaches to
        // the end; emptying the text then ends the loop.
        text = feed == std::string_view::npos ? std::string_view() : text.substr(feed + 1);
        ++lineNumber;

        const std::vector<std::string_view> fields = words(line);
        if (fields.empty()) break;  // an empty line ends the list
        if (fields.size() < 7) {
            skip(fileForLog, lineNumber, "fewer than seven fields");
            continue;
        }
        if (fields[0].size() > kMaxAtlasNameBytes) {
            skip(fileForLog, lineNumber, "name longer than 255 bytes");
            continue;
        }
        int width = 0, height = 0;
        float x = 0, y = 0, x2 = 0, y2 = 0;
        if (!number(fields[1], width) || !number(fields[2], height) || !number(fields[3], x) ||
            !number(fields[4], y) || !number(fields[5], x2) || !number(fields[6], y2)) {
            skip(fileForLog, lineNumber, "a field is not a number");
            continue;
        }
        if (width < 0 || height < 0) {
            skip(fileForLog, lineNumber, "negative size");
            continue;
        }
        // Only the position is scaled: an x of 0.5 becomes pixel 512, while width and height are
        // pixels already.
        x *= kUnit;
        y *= kUnit;
        // The ground strip is cut one pixel further right, so its left edge shows no seam.
        if (fields[0] == "land") x += 1;
        entries.push_back({std::string(fields[0]), {x, y, float(width), float(height)}});
    }
    return entries;
}

}  // namespace shell
