/*
 * Turns script text into commands and tests nodes against the selectors they carry. A line is
 * first split into words, with quotes and comments resolved, then recognised by its first word,
 * and its arguments are checked before a command is handed back. Failures travel as message text,
 * so a bad line gives an error and no command. Nothing is kept between calls, so lines can be
 * parsed in any order.
 */
#include "engine/desktop/Script.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/Node.h"

namespace engine {

namespace {

// Limits both frame counts and waits. It fits an int with room to spare, and as a wait it is about
// 1,666,666 seconds.
constexpr int kMaxFrames = 100'000'000;

struct Tokens {
    std::vector<std::string> words;
    std::string error;
};

// Splits on blanks; double quotes group (\" and \\ inside them); `#` outside quotes ends
// the line.
Tokens tokenize(std::string_view line) {
    Tokens out;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        std::string word;
        // A quote may open in the middle of a word, so text="Play now" becomes the single word
        // text=Play now.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] == '#') break;
            if (line[i] == '"') {
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    // Only an escaped quote or backslash loses its backslash; before other
                    // characters it stays, so "a\tb" keeps the backslash and the t.
                    if (line[i] == '\\' && i + 1 < line.size() &&
                        (line[i + 1] == '"' || line[i + 1] == '\\')) {
                        word += line[i + 1];
                        i += 2;
                    } else if (line[i] == '"') {
                        closed = true;
                        ++i;
                        break;
                    } else {
                        word += line[i++];
                    }
                }
                if (!closed) {
                    out.error = "unclosed quote";
                    return out;
                }
            } else {
                word += line[i++];
            }
        }
        // Pushed even when empty, so "" counts as an argument.
        out.words.push_back(std::move(word));
        if (i < line.size() && line[i] == '#') break;
    }
    return out;
}

// strtod stops at the first character it can't use, so the end check refuses trailing text such as
// 12px; the finite check refuses inf, nan and overflow such as 1e999.
std::optional<double> parseReal(const std::string& text) {
    if (text.empty()) return {};
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return {};
    return v;
}

// from_chars reports overflow and takes no leading plus or blank, so +5 and 99999999999 give
// nothing. Negative numbers pass, and limits are up to the caller.
std::optional<int> parseInt(const std::string& text) {
    int v = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
    return v;
}

// Returns the error text, or an empty string on success. After an error, out may already hold
// earlier terms; a repeated key keeps its last value.
std::string parseSelector(const std::vector<std::string>& words, NodeSelector& out) {
    if (words.size() < 2) return "tapnode needs a selector (type=, name=, tag=, frame=, text=)";
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& term = words[i];
        // Split at the first = only, so a value may contain more: text=a=b looks for the text a=b.
        const size_t eq = term.find('=');
        if (eq == std::string::npos) return "bad selector term \"" + term + "\"";
        const std::string key = term.substr(0, eq), value = term.substr(eq + 1);
        if (key == "type") {
            out.type = value;
        } else if (key == "name") {
            out.name = value;
        } else if (key == "frame") {
            out.frame = value;
        } else if (key == "text") {
            out.text = value;
        } else if (key == "tag") {
            out.tag = parseInt(value);
            if (!out.tag) return "bad tag \"" + value + "\"";
        } else {
            return "unknown selector term \"" + key + "\"";
        }
    }
    return {};
}

}  // namespace

int framesFor(double seconds) {
    // Written as a negated test so that NaN also gives 0.
    if (!(seconds > 0)) return 0;
    // The slack keeps rounding noise from costing an extra frame: 0.0166667 s is 1.000002 frames,
    // less 0.00006 is 0.999942, which rounds up to 1 and not 2.
    const double frames = std::ceil(seconds * 60.0 - 1e-6 * 60.0);
    // Clamped while still a double, because converting an out-of-range double to int is undefined.
    return int(std::clamp(frames, 0.0, double(kMaxFrames)));
}

std::vector<std::string> splitLines(std::string_view text) {
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is no command.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= allows one more pass after a final newline, whose empty line is dropped below. Blank
    // lines elsewhere stay, so indexes keep matching the text's line numbers.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == text.size()) break;
        start = end + 1;
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();  // the final newline
    return lines;
}

ScriptLine parseScriptLine(std::string_view line) {
    ScriptLine out;
    Tokens tokens = tokenize(line);
    if (!tokens.error.empty()) {
        out.error = tokens.error;
        return out;
    }
    const auto& w = tokens.words;
    if (w.empty()) return out;
    using Kind = ScriptCommand::Kind;
    ScriptCommand c;
    const std::string& name = w[0];
    auto arity = [&](size_t n) {
        if (w.size() == n + 1) return true;
        out.error = name + " takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments");
        return false;
    };
    if (name == "frames" || name == "wait") {
        if (!arity(1)) return out;
        if (name == "frames") {
            auto n = parseInt(w[1]);
            if (!n || *n < 0 || *n > kMaxFrames) {
                out.error = "bad frame count \"" + w[1] + "\"";
                return out;
            }
            c.kind = Kind::Frames, c.frames = *n;
        } else {
            auto s = parseReal(w[1]);
            // Checked before framesFor, whose clamp would otherwise shorten too long a wait
            // silently.
            if (!s || *s < 0 || *s > kMaxFrames / 60.0) {
                out.error = "bad number of seconds \"" + w[1] + "\"";
                return out;
            }
            c.kind = Kind::Wait, c.frames = framesFor(*s);
        }
    } else if (name == "tap" || name == "down" || name == "move" || name == "up") {
        if (!arity(2)) return out;
        auto x = parseReal(w[1]), y = parseReal(w[2]);
        if (!x || !y) {
            out.error = "bad point \"" + w[1] + " " + w[2] + "\"";
            return out;
        }
        c.kind = name == "tap"    ? Kind::Tap
                 : name == "down" ? Kind::Down
                 : name == "move" ? Kind::Move
                                  : Kind::Up;
        c.point = {float(*x), float(*y)};
    } else if (name == "tapnode") {
        c.kind = Kind::TapNode;
        out.error = parseSelector(w, c.selector);
        if (!out.error.empty()) return out;
    } else if (name == "dump" || name == "screenshot") {
        if (!arity(1)) return out;
        c.kind = name == "dump" ? Kind::Dump : Kind::Screenshot;
        c.path = w[1];
    } else if (name == "cancel" || name == "background" || name == "foreground" ||
               name == "reward" || name == "back" || name == "quit") {
        if (!arity(0)) return out;
        c.kind = name == "cancel"       ? Kind::Cancel
                 : name == "background" ? Kind::Background
                 : name == "foreground" ? Kind::Foreground
                 : name == "reward"     ? Kind::Reward
                 : name == "back"       ? Kind::Back
                                        : Kind::Quit;
    } else {
        out.error = "unknown command \"" + name + "\"";
        return out;
    }
    // Reached only when every check has passed, so command and error are never both set.
    out.command = std::move(c);
    return out;
}

// An absent term is skipped, so a selector without terms matches every node; parseSelector refuses
// to make one. The type comes last because it has to demangle a name.
bool NodeSelector::matches(const Node& node) const {
    if (tag && node.tag() != *tag) return false;
    if (name && node.name() != *name) return false;
    if (frame) {
        auto shown = node.shownFrameName();
        if (!shown || *shown != *frame) return false;
    }
    if (text) {
        auto shown = node.shownText();
        if (!shown || *shown != *text) return false;
    }
    if (type && nodeClassName(node) != *type) return false;
    return true;
}

std::string nodeClassName(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // The result comes from malloc and must be released with free. On failure it is null, which
    // free accepts, and the mangled name is used.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // The last name outside template arguments.
    int depth = 0;
    size_t start = 0;
    // For engine::Grid<engine::Cell> the cut comes after the first ::, while the one in the
    // brackets is skipped at depth 1, leaving Grid<engine::Cell>.
    for (size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        if (full[i] == '>') --depth;
        if (depth == 0 && full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':')
            start = i + 2;
    }
    return full.substr(start);
}

}  // namespace engine
