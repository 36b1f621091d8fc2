#pragma once
// The platform log: `LEVEL tag: text` lines on standard error. Headless runs and tests can
// capture the lines, and resource warnings can be limited to one line per name.

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

struct LogLine {
    LogLevel level;
    std::string tag;
    std::string text;
};

void log(LogLevel level, std::string_view tag, std::string_view text);
// printf-style; the text is cut (never mid-character) at 1023 bytes.
void logf(LogLevel level, std::string_view tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Logs once per distinct `key` for the lifetime of the log state (reset by `resetLog`).
// Returns true when the line was written.
bool logOnce(LogLevel level, std::string_view tag, std::string_view key, std::string_view text);

// Capture for tests and headless runs: every line is kept in memory as well.
void setLogCapture(bool on);
const std::vector<LogLine>& capturedLog();
// Lines whose text contains `needle` (and tag matches when given).
size_t countLogLines(std::string_view needle, std::string_view tag = {});
void setLogToStderr(bool on);
// Clears captured lines and the once-per-key memory.
void resetLog();

const char* logLevelName(LogLevel level);

}  // namespace engine
