/*
 * Sends log lines to standard error, to a captured list, or to both, as the switches in one shared
 * state say. Everything goes out through log: logf first formats into a fixed buffer, and logOnce
 * lets a tag and key pair through only the first time. resetLog forgets lines and keys but leaves
 * the switches alone.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <set>

namespace engine {
namespace {

struct LogState {
    bool capture = false;
    bool toStderr = true;
    std::vector<LogLine> lines;
    std::set<std::string, std::less<>> onceKeys;
};

LogState& state() {
    static LogState s;
    return s;
}

// Drops a UTF-8 sequence that a cut left incomplete at the end of `text`.
std::string_view dropCutCharacter(std::string_view text) {
    // Steps back over at most three continuation bytes to reach the byte that leads the last
    // character.
    size_t lead = text.size();
    int continuation = 0;
    while (lead > 0 && continuation < 3 &&
           (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) {
        --lead;
        ++continuation;
    }
    if (lead == 0) return text;
    unsigned char c = static_cast<unsigned char>(text[lead - 1]);
    // The lead byte tells the full length: a text ending in E2 82 needs 3 bytes and has 2, so both
    // go.
    size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (need > 1 && text.size() - (lead - 1) < need) return text.substr(0, lead - 1);
    return text;
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "DEBUG";
        case LogLevel::Info: return "INFO";
        case LogLevel::Warn: return "WARN";
        case LogLevel::Error: return "ERROR";
    }
    return "?";
}

void log(LogLevel level, std::string_view tag, std::string_view text) {
    LogState& s = state();
    if (s.toStderr) {
        std::fprintf(stderr, "%s %.*s: %.*s\n", logLevelName(level), int(tag.size()), tag.data(),
                     int(text.size()), text.data());
    }
    if (s.capture) s.lines.push_back({level, std::string(tag), std::string(text)});
}

void logf(LogLevel level, std::string_view tag, const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) n = 0;
    // The formatter returns the length the whole text needs: 1500 gives 1023 here, and the smaller
    // number marks the text as cut.
    size_t len = std::min(static_cast<size_t>(n), sizeof buffer - 1);
    std::string_view text(buffer, len);
    log(level, tag, len < static_cast<size_t>(n) ? dropCutCharacter(text) : text);
}

bool logOnce(LogLevel level, std::string_view tag, std::string_view key, std::string_view text) {
    LogState& s = state();
    // The separator keeps pairs apart, such as "ab" with "c" and "a" with "bc".
    std::string full = std::string(tag) + "\x1f" + std::string(key);
    if (!s.onceKeys.insert(full).second) return false;
    log(level, tag, text);
    return true;
}

void setLogCapture(bool on) { state().capture = on; }
void setLogToStderr(bool on) { state().toStderr = on; }
const std::vector<LogLine>& capturedLog() { return state().lines; }

size_t countLogLines(std::string_view needle, std::string_view tag) {
    size_t n = 0;
    for (const LogLine& line : state().lines) {
        // An empty tag accepts every line; a line counts once however often the needle occurs in
        // it.
        if (!tag.empty() && line.tag != tag) continue;
        if (line.text.find(needle) != std::string::npos) ++n;
    }
    return n;
}

void resetLog() {
    state().lines.clear();
    state().onceKeys.clear();
}

}  // namespace engine
