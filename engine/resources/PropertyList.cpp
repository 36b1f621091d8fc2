/*
 * Reads an XML property list into a PlistValue tree and gives typed access to it. pugixml parses
 * the bytes, parse picks the top dictionary, and a Reader walks it recursively, with value calling
 * dict and array and those calling value again one level deeper. The first fault is kept in
 * problem_ and an empty optional travels back up, so a half-read tree is never handed out: parse
 * turns it into an empty dictionary. The accessors answer a missing key or wrong type with shared
 * empty values or the caller's fallback, so lookups can be chained without checks.
 */
#include "engine/resources/PropertyList.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/base/Log.h"
#include "engine/resources/FileLocator.h"

namespace engine {
namespace {

// One static value, so the lookups can return a reference even when they find nothing.
const PlistValue& noneValue() {
    static const PlistValue none;
    return none;
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The result is a view into `text` and must not outlive it; blank input gives an empty view.
std::string_view trim(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// Character data of an element: its text and CDATA children joined; any child element is a
// fault.
std::optional<std::string> textOf(const pugi::xml_node& node) {
    // A comment or CDATA section splits text into several nodes, so "ab", a comment and "cd" have
    // to be joined to "abcd". An element without children gives an empty string, not a fault.
    std::string text;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        } else if (child.type() == pugi::node_element) {
            return std::nullopt;
        }
    }
    return text;
}

std::optional<int64_t> parseInteger(std::string_view raw) {
    std::string text(trim(raw));
    if (text.empty()) return std::nullopt;
    // strtoll sets errno on overflow but does not clear it, so a stale ERANGE would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be used up: " 42 " gives 42 after trimming, while "42px" stops at the
    // "p" and is refused, as is a number beyond 64 bits.
    if (errno == ERANGE || end != text.c_str() + text.size()) return std::nullopt;
    return static_cast<int64_t>(value);
}

std::optional<double> parseReal(std::string_view raw) {
    std::string text(trim(raw));
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

// Recursive reader for a single document. problem_ is not reset, so another document needs a new
// Reader.
class Reader {
  public:
    explicit Reader(std::string_view name) : name_(name) {}

    std::optional<PlistValue> value(const pugi::xml_node& node, int depth) {
        // Bounds the recursion on hostile or damaged nesting. The top dictionary is level 1 and
        // plain values count as a level too, so a string directly inside a 64th nested dictionary
        // is refused.
        if (depth > PropertyList::kMaxDepth) return fail("nested deeper than 64 levels");
        std::string_view tag = node.name();
        if (tag == "dict") return dict(node, depth);
        if (tag == "array") return array(node, depth);
        if (tag == "true" || tag == "false") {
            // Blank text is kept by the parser, so even a single space between the tags counts as
            // content.
            if (node.first_child()) return fail("a boolean with content");
            return PlistValue(tag == "true");
        }
        // Runs before the tag is known to be valid, so an unknown element that holds another
        // element is reported for its content, not for its name.
        std::optional<std::string> text = textOf(node);
        if (!text) return fail("an element inside <" + std::string(tag) + ">");
        // Dates and data are kept as their text; nothing here needs them decoded.
        if (tag == "string" || tag == "date" || tag == "data") return PlistValue(*text);
        if (tag == "integer") {
            if (auto number = parseInteger(*text)) return PlistValue(*number);
            return fail("a malformed integer \"" + std::string(trim(*text)) + "\"");
        }
        if (tag == "real") {
            if (auto number = parseReal(*text)) return PlistValue(*number);
            return fail("a malformed real \"" + std::string(trim(*text)) + "\"");
        }
        return fail("an unknown element <" + std::string(tag) + ">");
    }

    const std::string& problem() const { return problem_; }

  private:
    std::optional<PlistValue> dict(const pugi::xml_node& node, int depth) {
        PlistDict entries;
        pugi::xml_node child = nextElement(node.first_child());
        // nextElement returns an empty node both at the end and on stray text; problem_ tells the
        // two apart. Without this check a dictionary cut short by stray text would pass as
        // complete.
        if (!problem_.empty()) return std::nullopt;
        while (child) {
            if (std::string_view(child.name()) != "key")
                return fail("a dictionary value without a key");
            std::optional<std::string> key = textOf(child);
            if (!key) return fail("an element inside <key>");
            // Keys and values are siblings in the XML, so the pair is formed by stepping to the
            // next element. A key followed by another key takes that one as its value, and value()
            // then refuses it as an unknown element.
            pugi::xml_node item = nextElement(child.next_sibling());
            if (!problem_.empty()) return std::nullopt;
            if (!item) return fail("the key \"" + *key + "\" without a value");
            std::optional<PlistValue> parsed = value(item, depth + 1);
            if (!parsed) return std::nullopt;
            // A repeated key: the later value wins.
            entries.insert_or_assign(std::move(*key), std::move(*parsed));
            child = nextElement(item.next_sibling());
            if (!problem_.empty()) return std::nullopt;
        }
        return PlistValue(std::move(entries));
    }

    std::optional<PlistValue> array(const pugi::xml_node& node, int depth) {
        PlistArray items;
        for (pugi::xml_node child = nextElement(node.first_child()); child;
             child = nextElement(child.next_sibling())) {
            std::optional<PlistValue> parsed = value(child, depth + 1);
            if (!parsed) return std::nullopt;
            items.push_back(std::move(*parsed));
        }
        // The loop also ends on stray text, so the items count as complete just when no problem
        // was recorded.
        if (!problem_.empty()) return std::nullopt;
        return PlistValue(std::move(items));
    }

    // The first element at or after `node`, skipping comments and blank text; stray text is a
    // fault (recorded in problem_).
    pugi::xml_node nextElement(pugi::xml_node node) {
        for (; node; node = node.next_sibling()) {
            if (node.type() == pugi::node_element) return node;
            if ((node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) &&
                !isBlank(node.value())) {
                fail("stray text between values");
                return {};
            }
        }
        return {};
    }

    // Returns nullopt so that callers can write "return fail(...)" whatever their optional holds.
    // The first message is kept, as it is the one nearest the cause.
    std::nullopt_t fail(std::string what) {
        if (problem_.empty()) problem_ = std::move(what);
        return std::nullopt;
    }

    std::string_view name_;
    std::string problem_;
};

// A dictionary with no entries, not a None value, so isDict() holds for the result of a refused
// file.
PlistValue emptyDict() {
    return PlistValue(PlistDict{});
}

}  // namespace

// The reference points into this value, or to a shared static when the type differs, so it must
// not outlive the value.
const PlistDict& PlistValue::dict() const {
    static const PlistDict empty;
    const auto* held = std::get_if<PlistDict>(&value_);
    return held ? *held : empty;
}

const PlistArray& PlistValue::array() const {
    static const PlistArray empty;
    const auto* held = std::get_if<PlistArray>(&value_);
    return held ? *held : empty;
}

const std::string& PlistValue::string() const {
    static const std::string empty;
    const auto* held = std::get_if<std::string>(&value_);
    return held ? *held : empty;
}

// Reals are not converted: a stored 2.0 returns the fallback here.
int64_t PlistValue::integer(int64_t fallback) const {
    const auto* held = std::get_if<int64_t>(&value_);
    return held ? *held : fallback;
}

double PlistValue::real(double fallback) const {
    if (const auto* held = std::get_if<double>(&value_)) return *held;
    // An integer 3 reads as 3.0; magnitudes above 2^53 may be rounded.
    if (const auto* held = std::get_if<int64_t>(&value_)) return static_cast<double>(*held);
    return fallback;
}

bool PlistValue::boolean(bool fallback) const {
    const auto* held = std::get_if<bool>(&value_);
    return held ? *held : fallback;
}

// Unlike std::map's operator, this does not insert a missing key. A value that is not a dictionary
// also gives None, so v["a"]["b"] works when "a" is absent.
const PlistValue& PlistValue::operator[](std::string_view key) const {
    const auto* held = std::get_if<PlistDict>(&value_);
    if (!held) return noneValue();
    auto it = held->find(key);
    return it == held->end() ? noneValue() : it->second;
}

bool PlistValue::contains(std::string_view key) const {
    // A key that holds a None value counts as absent.
    return !(*this)[key].isNone();
}

const PlistValue& PlistValue::at(size_t i) const {
    const auto* held = std::get_if<PlistArray>(&value_);
    return held && i < held->size() ? (*held)[i] : noneValue();
}

// Counts array items or dictionary entries; other types give 0, strings included.
size_t PlistValue::size() const {
    if (const auto* held = std::get_if<PlistArray>(&value_)) return held->size();
    if (const auto* held = std::get_if<PlistDict>(&value_)) return held->size();
    return 0;
}

PlistValue PropertyList::parse(std::string_view xml, std::string_view nameForLog) {
    auto refuse = [&](const std::string& why) {
        // Once per name: the string table is read again at every lookup.
        logOnce(LogLevel::Warn, "engine", "plist:" + std::string(nameForLog),
                "property list \"" + std::string(nameForLog) + "\" refused (" + why +
                    "); using an empty dictionary");
        return emptyDict();
    };
    pugi::xml_document document;
    // Whitespace-only strings (" ") are real values, so blank text is kept.
    unsigned options = pugi::parse_default | pugi::parse_ws_pcdata;
    pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size(), options);
    if (!result) return refuse(std::string("malformed XML: ") + result.description());
    pugi::xml_node top = document.document_element();
    // The plist wrapper is optional: a bare dict at the top is accepted as it is. An empty wrapper
    // leaves `top` null, which the check below refuses.
    if (std::string_view(top.name()) == "plist") {
        pugi::xml_node first;
        for (pugi::xml_node child : top.children()) {
            if (child.type() == pugi::node_element) {
                if (first) return refuse("more than one top value");
                first = child;
            }
        }
        top = first;
    }
    if (!top || std::string_view(top.name()) != "dict")
        return refuse("the top value is not a dictionary");
    Reader reader(nameForLog);
    std::optional<PlistValue> value = reader.value(top, 1);
    if (!value) return refuse(reader.problem());
    return std::move(*value);
}

PlistValue PropertyList::load(FileLocator& locator, std::string_view name) {
    std::string text;
    // An unreadable resource gives the same empty dictionary as a refused one, so callers can't
    // tell them apart by the result.
    if (!locator.readFile(name, text)) return emptyDict();
    return parse(text, name);
}

PlistValue PropertyList::load(std::string_view name) {
    return load(FileLocator::instance(), name);
}

}  // namespace engine
