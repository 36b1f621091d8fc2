#pragma once
// XML property lists read into a tree of values. A file that is missing, malformed or nested
// too deeply reads as an empty dictionary (with a log line naming it), so callers only ever
// see absent keys.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class FileLocator;
class PlistValue;

using PlistDict = std::map<std::string, PlistValue, std::less<>>;
using PlistArray = std::vector<PlistValue>;

class PlistValue {
  public:
    enum class Type { None, Dict, Array, String, Integer, Real, Bool };

    PlistValue() = default;
    PlistValue(PlistDict dict) : value_(std::move(dict)) {}
    PlistValue(PlistArray array) : value_(std::move(array)) {}
    PlistValue(std::string text) : value_(std::move(text)) {}
    PlistValue(const char* text) : value_(std::string(text)) {}
    PlistValue(int64_t number) : value_(number) {}
    PlistValue(int number) : value_(int64_t{number}) {}
    PlistValue(double number) : value_(number) {}
    PlistValue(bool flag) : value_(flag) {}

    Type type() const { return static_cast<Type>(value_.index()); }
    bool isNone() const { return type() == Type::None; }
    bool isDict() const { return type() == Type::Dict; }
    bool isArray() const { return type() == Type::Array; }
    bool isString() const { return type() == Type::String; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isBool() const { return type() == Type::Bool; }
    bool isNumber() const { return isInteger() || isReal(); }

    // The held value, or an empty one when the type differs.
    const PlistDict& dict() const;
    const PlistArray& array() const;
    const std::string& string() const;
    int64_t integer(int64_t fallback = 0) const;
    // Integers read as reals too.
    double real(double fallback = 0) const;
    bool boolean(bool fallback = false) const;

    // Dictionary access: the value under `key`, or a None value.
    const PlistValue& operator[](std::string_view key) const;
    bool contains(std::string_view key) const;
    // Typed dictionary getters: a value of another type counts as missing.
    const std::string& stringFor(std::string_view key) const { return (*this)[key].string(); }
    int64_t integerFor(std::string_view key, int64_t fallback = 0) const {
        return (*this)[key].integer(fallback);
    }
    double realFor(std::string_view key, double fallback = 0) const {
        return (*this)[key].real(fallback);
    }
    bool boolFor(std::string_view key, bool fallback = false) const {
        return (*this)[key].boolean(fallback);
    }
    // Array access: element i, or a None value.
    const PlistValue& at(size_t i) const;
    size_t size() const;

    bool operator==(const PlistValue&) const = default;

  private:
    std::variant<std::monostate, PlistDict, PlistArray, std::string, int64_t, double, bool> value_;
};

class PropertyList {
  public:
    static constexpr int kMaxDepth = 64;

    // Parses a property list whose top value is a dictionary; on any fault returns an empty
    // dictionary and logs one line naming `nameForLog`.
    static PlistValue parse(std::string_view xml, std::string_view nameForLog);
    // Reads and parses a resource found through the locator.
    static PlistValue load(FileLocator& locator, std::string_view name);
    static PlistValue load(std::string_view name);
};

}  // namespace engine
