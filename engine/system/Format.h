#pragma once
// Formatting into fixed-size buffers whose size bounds the output, as the games do for
// resource names, keys and display texts. Output is cut to fit, never in the middle of a
// UTF-8 character.

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The longest prefix of `text` of at most `maxBytes` bytes that ends on a character boundary.
std::string_view utf8Prefix(std::string_view text, size_t maxBytes);

// printf into `buffer` of `size` bytes: at most size - 1 bytes and a terminating zero (nothing
// when size is 0). Returns the number of bytes written, without the zero.
size_t formatInto(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// The text printf would put into a buffer of `size` bytes.
std::string formatBounded(size_t size, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Fills a format that comes from a resource (a localised string), where a stray "%" must not
// read arguments that were never passed: only integer conversions (d, i, u, x, X, o with
// flags, width, precision and length, such as "%.2d" or "%02d") and "%%" are replaced, the
// conversions in order up to the number of `args`; every other "%" sequence stays as text.
// The result is bounded like a buffer of `size` bytes.
std::string formatLocalized(size_t size, std::string_view format, std::span<const long long> args);
inline std::string formatLocalized(size_t size, std::string_view format,
                                   std::initializer_list<long long> args) {
    return formatLocalized(size, format, std::span<const long long>(args.begin(), args.size()));
}

// `atoi`: optional blanks, an optional sign and the digits that follow; 0 when there is no
// number. Values beyond the range of int are clamped instead of overflowing.
int leadingInt(std::string_view text);

}  // namespace engine
