/*
 * Pins down the engine's formatting with tables of inputs and exact results, both for printf-style
 * calls and for format strings that arrive as data. Sizes are buffer sizes in bytes including the
 * terminating zero, so at most size - 1 bytes of text come back. The last test covers reading an
 * integer from the start of a text.
 */
#include "engine/system/Format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

TEST(Format, FormatsIntoBuffersOfTheGamesSizes) {
    struct Case {
        size_t size;
        std::string expected;
        std::string got;
    };
    // The Chinese characters take three bytes each and é two. Size 6 leaves room for 5 bytes, 2 +
    // 3, so 中 just fits; size 8 leaves two bytes over, too few for 文.
    const Case cases[] = {
        {32, "tileBestKey12", engine::formatBounded(32, "tileBestKey%d", 12)},
        {32, "03:07", engine::formatBounded(32, "%.2d:%.2d", 3, 7)},
        {32, "0042", engine::formatBounded(32, "%.4d", 42)},
        {32, "1\n2", engine::formatBounded(32, "%d\n%d", 1, 2)},
        // Too long: cut to size - 1 bytes.
        {8, "abcdefg", engine::formatBounded(8, "%s", "abcdefghij")},
        {1, "", engine::formatBounded(1, "%d", 5)},
        {0, "", engine::formatBounded(0, "%d", 5)},
        // A cut that would split a character drops the whole character.
        {5, "ab", engine::formatBounded(5, "ab%s", "中文")},
        {6, "ab中", engine::formatBounded(6, "ab%s", "中文")},
        {8, "ab中", engine::formatBounded(8, "ab%s", "中文")},
        {9, "ab中文", engine::formatBounded(9, "ab%s", "中文")},
        {4, "ab", engine::formatBounded(4, "ab%s", "é!")},
        {5, "abé", engine::formatBounded(5, "ab%s", "é!")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << "size " << c.size;
        // No length is below zero, so size 0 is checked only by its empty result above.
        if (c.size > 0) {
            EXPECT_LT(c.got.size(), c.size);
        }
    }
}

TEST(Format, FormatIntoNeverWritesPastTheBuffer) {
    char buffer[16];
    // The filler makes a write beyond the eight bytes granted show up at buffer[8].
    std::memset(buffer, 'x', sizeof buffer);
    size_t n = engine::formatInto(buffer, 8, "%s", "满分满分满分");  // 18 bytes
    EXPECT_EQ(n, 6u);
    EXPECT_STREQ(buffer, "满分");
    EXPECT_EQ(buffer[8], 'x');
    EXPECT_EQ(engine::formatInto(buffer, 8, "%d/%d", 3, 10), 4u);
    EXPECT_STREQ(buffer, "3/10");
}

TEST(Format, Utf8PrefixKeepsWholeCharacters) {
    const std::string text = "a\xF0\x9F\x98\x80z";  // a, a four-byte character, z
    // The index is the byte limit: the long character fills bytes 1 to 4, so 5 is the first limit
    // that admits it.
    const size_t expected[] = {0, 1, 1, 1, 1, 5, 6};
    for (size_t max = 0; max <= 6; ++max) {
        EXPECT_EQ(engine::utf8Prefix(text, max).size(), expected[max]) << max;
    }
    // Stray continuation bytes (bad input) are cut where the size says.
    EXPECT_EQ(engine::utf8Prefix("\x80\x80\x80\x80\x80\x80", 5).size(), 5u);
}

TEST(Format, LocalizedFormatsFillOnlyIntegerConversions) {
    struct Case {
        std::string format;
        std::vector<long long> args;
        std::string expected;
    };
    // A conversion left unfilled uses up no argument, so in "%*d %d" the 2 goes to the second one.
    // Length modifiers narrow the value first: 65537 as %hd is 65537 - 65536 = 1.
    const Case cases[] = {
        {"第%d关", {12}, "第12关"},
        {"Level %d", {7}, "Level 7"},
        {"%.2d:%.2d", {5, 9}, "05:09"},
        {"%02d-%3d-%-3d|", {4, 5, 6}, "04-  5-6  |"},
        {"%d/%d %d", {1, 2, 3}, "1/2 3"},
        {"100%%", {}, "100%"},
        {"%d%% done", {40}, "40% done"},
        // More conversions than arguments: the rest stay as written.
        {"%d and %d", {1}, "1 and %d"},
        {"%d", {}, "%d"},
        // Conversions that would read a pointer or a double are never filled.
        {"%s wins %d", {3}, "%s wins 3"},
        {"%@ %f %n %d", {8}, "%@ %f %n 8"},
        {"%*d %d", {2}, "%*d 2"},
        {"%1$d", {2}, "%1$d"},
        {"tail %", {1}, "tail %"},
        {"%5", {1}, "%5"},
        // Lengths and other integer kinds.
        {"%ld %lld %hd %u %x %X %o", {-1, -2, 65537, 7, 255, 255, 8}, "-1 -2 1 7 ff FF 10"},
        {"%u", {-1}, "4294967295"},
        {"%+d % d", {3, 3}, "+3  3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::formatLocalized(64, c.format, c.args), c.expected) << c.format;
    }
}

TEST(Format, LocalizedOutputIsBoundedByTheBuffer) {
    // 得分 takes 6 of the 7 usable bytes, leaving room for one digit.
    EXPECT_EQ(engine::formatLocalized(8, "得分%d", {123456}), "得分1");
    EXPECT_EQ(engine::formatLocalized(6, "ab%d中", {12}), "ab12");
    EXPECT_EQ(engine::formatLocalized(1, "%d", {5}), "");
    EXPECT_EQ(engine::formatLocalized(0, "%d", {5}), "");
    // A huge width from a damaged resource pads only up to the bound.
    std::string padded = engine::formatLocalized(32, "%999999999999d", {1});
    // Padding precedes the digit, so it fills all 31 bytes and the 1 is cut off.
    EXPECT_EQ(padded, std::string(31, ' '));
    EXPECT_EQ(engine::formatLocalized(32, "%.999999999999d", {1}), std::string(31, '0'));
}

TEST(Format, LeadingIntReadsLikeAtoi) {
    struct Case {
        const char* text;
        int expected;
    };
    // A sign counts only directly before a digit, reading stops at the first character that does
    // not fit, and values out of range are held at INT_MAX or INT_MIN.
    const Case cases[] = {
        {"42", 42},
        {"  -17abc", -17},
        {"+8", 8},
        {"\t\n9", 9},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"12 34", 12},
        {"0x1A", 0},
        {"007", 7},
        {" - 5", 0},
        {"2147483647", INT_MAX},
        {"99999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999", INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::leadingInt(c.text), c.expected) << c.text;
}

}  // namespace
