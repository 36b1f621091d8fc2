#include "engine/system/Format.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {
namespace {

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// vsnprintf into `buffer`; a text too long for it is cut back to a character boundary, which
// needs the byte after the cut, so the whole text is formatted once more aside.
size_t formatV(char* buffer, size_t size, const char* format, va_list args) {
    if (size == 0) return 0;
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(buffer, size, format, args);
    if (n < 0) {
        va_end(again);
        buffer[0] = '\0';
        return 0;
    }
    auto full = static_cast<size_t>(n);
    if (full < size) {
        va_end(again);
        return full;
    }
    std::vector<char> whole(full + 1);
    std::vsnprintf(whole.data(), whole.size(), format, again);
    va_end(again);
    size_t kept = utf8Prefix(std::string_view(whole.data(), full), size - 1).size();
    std::copy_n(whole.data(), kept, buffer);
    buffer[kept] = '\0';
    return kept;
}

// One integer conversion of a localised format, as parsed.
struct Conversion {
    std::string flags;
    int width = -1;
    int precision = -1;
    std::string length;
    char kind = 0;
    size_t end = 0;  // index just past the conversion
};

// Reads a run of digits as a count no larger than `cap` (a bigger width only pads text that
// is cut anyway).
int readCount(std::string_view s, size_t& i, int cap) {
    long value = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        value = std::min<long>(value * 10 + (s[i] - '0'), cap);
        ++i;
    }
    return static_cast<int>(value);
}

// Parses the conversion starting at the "%" at `start`; false when it is not one we fill.
bool parseIntegerConversion(std::string_view s, size_t start, int cap, Conversion& out) {
    size_t i = start + 1;
    while (i < s.size() && std::string_view("-+ #0").find(s[i]) != std::string_view::npos) {
        out.flags += s[i++];
    }
    if (i < s.size() && s[i] >= '0' && s[i] <= '9') out.width = readCount(s, i, cap);
    if (i < s.size() && s[i] == '.') {
        ++i;
        out.precision = readCount(s, i, cap);
    }
    for (std::string_view mod : {"hh", "ll", "h", "l", "j", "z", "t"}) {
        if (s.substr(i, mod.size()) == mod) {
            out.length = mod;
            i += mod.size();
            break;
        }
    }
    if (i >= s.size()) return false;
    char kind = s[i];
    if (std::string_view("diuxXo").find(kind) == std::string_view::npos) return false;
    out.kind = kind;
    out.end = i + 1;
    return true;
}

std::string render(const Conversion& c, long long value) {
    std::string spec = "%" + c.flags;
    if (c.width >= 0) spec += std::to_string(c.width);
    if (c.precision >= 0) spec += "." + std::to_string(c.precision);
    bool wide = c.length == "l" || c.length == "ll" || c.length == "j" || c.length == "z" ||
                c.length == "t";
    bool isSigned = c.kind == 'd' || c.kind == 'i';
    spec += "ll";
    spec += c.kind;
    // The value is narrowed the way the C conversion would read an argument of that length.
    long long shown = value;
    if (!wide) {
        if (c.length == "hh") {
            shown = isSigned ? static_cast<long long>(static_cast<signed char>(value))
                             : static_cast<long long>(static_cast<unsigned char>(value));
        } else if (c.length == "h") {
            shown = isSigned ? static_cast<long long>(static_cast<short>(value))
                             : static_cast<long long>(static_cast<unsigned short>(value));
        } else {
            shown = isSigned ? static_cast<long long>(static_cast<int>(value))
                             : static_cast<long long>(static_cast<unsigned>(value));
        }
    }
    int n = std::snprintf(nullptr, 0, spec.c_str(), shown);
    if (n <= 0) return {};
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), spec.c_str(), shown);
    text.pop_back();
    return text;
}

}  // namespace

std::string_view utf8Prefix(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t cut = maxBytes;
    // text[cut] is the first byte left out; if it continues a character, that character
    // starts before the cut and has to go. Stray continuation bytes (bad input) are not
    // followed back further than a character can be long.
    size_t back = 0;
    while (cut > 0 && back < 3 && isContinuation(text[cut])) {
        --cut;
        ++back;
    }
    if (isContinuation(text[cut])) cut = maxBytes;
    return text.substr(0, cut);
}

size_t formatInto(char* buffer, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    size_t n = formatV(buffer, size, format, args);
    va_end(args);
    return n;
}

std::string formatBounded(size_t size, const char* format, ...) {
    if (size == 0) return {};
    std::vector<char> buffer(size);
    va_list args;
    va_start(args, format);
    size_t n = formatV(buffer.data(), size, format, args);
    va_end(args);
    return std::string(buffer.data(), n);
}

std::string formatLocalized(size_t size, std::string_view format, std::span<const long long> args) {
    if (size == 0) return {};
    const size_t limit = size - 1;
    const int cap = static_cast<int>(std::min<size_t>(size, 4096));
    std::string out;
    size_t next = 0;
    size_t i = 0;
    while (i < format.size() && out.size() <= limit) {
        char c = format[i];
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        Conversion conversion;
        if (next < args.size() && parseIntegerConversion(format, i, cap, conversion)) {
            out += render(conversion, args[next++]);
            i = conversion.end;
            continue;
        }
        out += '%';  // not ours to fill: kept as text
        ++i;
    }
    return std::string(utf8Prefix(out, limit));
}

int leadingInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
        ++i;
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace engine
