/*
 * Turns JSON text into a tree of Value objects by recursive descent, for tests to look into.
 * parse() wraps a Reader, whose document() reads one value and accepts nothing but blanks after
 * it. value() picks a branch by the first character and calls itself for nested elements, while
 * text() reads both strings and keys. These methods share one position, i_, which moves forward as
 * input is consumed and is quoted in the reader's own error messages.
 */
#pragma once
// A small JSON reader for checking the program's dumps: objects, arrays, strings (with
// escapes, \u below 0x80 only), numbers, true, false, null. Throws on malformed input.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace testjson {

// Declared ahead because the two containers and Value refer to each other.
struct Value;
using Object = std::map<std::string, Value>;
using Array = std::vector<Value>;

// Arrays and objects sit behind shared pointers because a Value cannot hold itself directly.
// Copying a Value therefore shares its elements instead of duplicating them.
struct Value {
    // Null comes first, so a default-made Value is null; operator[] of the map relies on a default
    // when it adds a key.
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<Array>,
                 std::shared_ptr<Object>>
        v;

    bool isNull() const { return std::holds_alternative<std::nullptr_t>(v); }
    bool isNumber() const { return std::holds_alternative<double>(v); }
    bool isString() const { return std::holds_alternative<std::string>(v); }
    bool isBool() const { return std::holds_alternative<bool>(v); }
    bool isArray() const { return std::holds_alternative<std::shared_ptr<Array>>(v); }
    bool isObject() const { return std::holds_alternative<std::shared_ptr<Object>>(v); }
    // This accessor and the ones below throw std::bad_variant_access when the value is of another
    // kind, so a test on a wrongly shaped dump fails instead of reading garbage.
    double number() const { return std::get<double>(v); }
    bool boolean() const { return std::get<bool>(v); }
    const std::string& string() const { return std::get<std::string>(v); }
    const Array& array() const { return *std::get<std::shared_ptr<Array>>(v); }
    const Object& object() const { return *std::get<std::shared_ptr<Object>>(v); }
    const Value& operator[](const std::string& key) const {
        const Object& o = object();
        auto it = o.find(key);
        if (it == o.end()) throw std::runtime_error("no key " + key);
        return it->second;
    }
    // Unlike operator[], answers false for a value that is not an object instead of throwing.
    bool has(const std::string& key) const { return isObject() && object().count(key) != 0; }
};

class Reader {
  public:
    // Keeps a view, not a copy, so the text has to outlive the reader. The values it returns own
    // their strings and do not depend on it.
    explicit Reader(std::string_view text) : s_(text) {}
    Value document() {
        Value v = value();
        blank();
        if (i_ != s_.size()) fail("trailing text");
        return v;
    }

  private:
    [[noreturn]] void fail(const char* what) {
        throw std::runtime_error(std::string(what) + " at " + std::to_string(i_));
    }
    void blank() {
        while (i_ < s_.size() &&
               (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r' || s_[i_] == '\t'))
            ++i_;
    }
    // Skips blanks even when the character does not match, but moves past the character itself
    // only on a match.
    bool take(char c) {
        blank();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    void expect(char c) {
        if (!take(c)) fail("unexpected character");
    }
    std::string text() {
        expect('"');
        std::string out;
        while (i_ < s_.size() && s_[i_] != '"') {
            char c = s_[i_++];
            if (c == '\\') {
                if (i_ >= s_.size()) fail("bad escape");
                char e = s_[i_++];
                switch (e) {
                    case 'n':
                        out += '\n';
                        break;
                    case 't':
                        out += '\t';
                        break;
                    case 'r':
                        out += '\r';
                        break;
                    case 'u': {
                        // Checked first, since substr() would quietly return fewer than four
                        // digits at the end of the text.
                        if (i_ + 4 > s_.size()) fail("bad escape");
                        out += char(std::stoi(std::string(s_.substr(i_, 4)), nullptr, 16));
                        i_ += 4;
                        break;
                    }
                    default:
                        out += e;
                }
            } else {
                out += c;
            }
        }
        // The loop stops at a closing quote or at the end of the text; in the second case this
        // fails.
        expect('"');
        return out;
    }
    Value value() {
        blank();
        if (i_ >= s_.size()) fail("end of text");
        const char c = s_[i_];
        if (c == '{') {
            ++i_;
            auto o = std::make_shared<Object>();
            // The empty object is settled first. After that a comma must be followed by another
            // key, so {"a":1,} fails in text(), which expects a quote.
            if (!take('}')) {
                do {
                    blank();
                    // A key that occurs twice keeps its last value, as the assignment overwrites
                    // the earlier one.
                    std::string key = text();
                    expect(':');
                    (*o)[key] = value();
                } while (take(','));
                expect('}');
            }
            return {o};
        }
        if (c == '[') {
            ++i_;
            auto a = std::make_shared<Array>();
            if (!take(']')) {
                // As with objects, a comma demands another element: [1,] fails when value() meets
                // the bracket.
                do a->push_back(value());
                while (take(','));
                expect(']');
            }
            return {a};
        }
        if (c == '"') return {text()};
        // The comma operator moves the position past the word before the value is returned.
        if (s_.substr(i_, 4) == "true") return i_ += 4, Value{true};
        if (s_.substr(i_, 5) == "false") return i_ += 5, Value{false};
        if (s_.substr(i_, 4) == "null") return i_ += 4, Value{nullptr};
        // Gathers the longest run of characters that can occur in a number and leaves the
        // conversion to std::stod, which throws if the run does not start with a number, as with a
        // lone minus sign.
        size_t end = i_;
        while (end < s_.size() &&
               std::string_view("+-0123456789.eE").find(s_[end]) != std::string_view::npos)
            ++end;
        // An empty run means that the character starts no kind of value.
        if (end == i_) fail("unexpected character");
        double d = std::stod(std::string(s_.substr(i_, end - i_)));
        i_ = end;
        return {d};
    }

    std::string_view s_;
    size_t i_ = 0;
};

inline Value parse(std::string_view text) {
    return Reader(text).document();
}

}  // namespace testjson
