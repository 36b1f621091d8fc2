/*
 * Checks the log's limit on repeated lines and its cut of overlong ones, reading back the captured
 * lines. Capture is switched on and the log emptied first, since it is shared by the whole
 * program.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

TEST(Log, CapturesAndLimitsRepeatsPerKey) {
    engine::setLogCapture(true);
    engine::setLogToStderr(false);
    engine::resetLog();
    EXPECT_TRUE(engine::logOnce(engine::LogLevel::Warn, "engine", "a.png", "missing a.png"));
    EXPECT_FALSE(engine::logOnce(engine::LogLevel::Warn, "engine", "a.png", "missing a.png"));
    engine::logf(engine::LogLevel::Info, "game", "tiles %d", 42);
    EXPECT_EQ(engine::countLogLines("missing a.png", "engine"), 1u);
    EXPECT_EQ(engine::countLogLines("tiles 42", "game"), 1u);
    engine::resetLog();
    engine::setLogToStderr(true);
}

TEST(Log, LongLinesAreCutOnCharacterBoundaries) {
    engine::setLogCapture(true);
    engine::setLogToStderr(false);
    engine::resetLog();
    // 1021 letters and the first character's 3 bytes make 1024. A character that fits only in part
    // is dropped whole, which leaves the letters alone.
    std::string text(1021, 'a');
    text += "中文";  // three bytes each: the cut falls inside the first one
    engine::logf(engine::LogLevel::Info, "game", "%s", text.c_str());
    const std::string& got = engine::capturedLog().back().text;
    EXPECT_EQ(got, std::string(1021, 'a'));
    engine::resetLog();
    engine::setLogToStderr(true);
}
