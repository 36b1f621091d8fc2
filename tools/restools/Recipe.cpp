/*
 * Turns recipe text into tokenized lines and gives typed access to their fields. expandRecipe
 * drops comments and blank lines, then expand walks the rest recursively, running `for` and `if`
 * blocks over one shared variable map. Substitution comes before tokenizing, so a value holding
 * blanks splits into several tokens unless it stands in quotes. Statement then sorts the tokens of
 * one Line into positional fields and options.
 */
#include "tools/restools/Recipe.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace restools {
namespace {

// Blank lines are gone by now, so an index in the vector is not the line number; number keeps the
// 1-based one for messages.
struct RawLine {
    int number;
    std::string text;
};

std::string trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

// "# " starts a comment (at the start or after a blank); "#ff8800" is a colour.
std::string stripComment(const std::string& s) {
    bool inQuote = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"' && (i == 0 || s[i - 1] != '\\')) inQuote = !inQuote;
        if (!inQuote && s[i] == '#' &&
            (i == 0 || std::isspace(static_cast<unsigned char>(s[i - 1]))) &&
            (i + 1 == s.size() || std::isspace(static_cast<unsigned char>(s[i + 1]))))
            return s.substr(0, i);
    }
    return s;
}

// Braces work inside quotes too, the first '}' closes the expression, and the inserted value is
// not scanned again. With i = 3, "icon{i}.png" becomes "icon3.png".
std::string substitute(const std::string& s, const Variables& vars, const std::string& where) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '{') {
            out += s[i];
            continue;
        }
        size_t close = s.find('}', i);
        if (close == std::string::npos) throw RecipeError(where + ": '{' without '}'");
        try {
            Value v = evaluate(s.substr(i + 1, close - i - 1), vars);
            out += v.isWord() ? v.word : formatNumber(v.number);
        } catch (const RecipeError& e) {
            throw RecipeError(where + ": " + e.what());
        }
        i = close;
    }
    return out;
}

std::vector<Token> tokenize(const std::string& s, const std::string& where) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (i == s.size()) break;
        Token t;
        // Only a leading quote marks the token as quoted: key="a b" becomes the text key=a b and
        // still counts as an option.
        t.quoted = s[i] == '"';
        bool inQuote = false;
        while (i < s.size() && (inQuote || !std::isspace(static_cast<unsigned char>(s[i])))) {
            char c = s[i++];
            if (c == '"') {
                inQuote = !inQuote;
            } else if (c == '\\' && inQuote && i < s.size()) {
                // Escapes exist only inside quotes: \n and \t are translated, another character
                // stands for itself, so \" gives a quote.
                char e = s[i++];
                t.text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            } else {
                t.text += c;
            }
        }
        if (inQuote) throw RecipeError(where + ": unclosed quote");
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// The blank after the word matters: "format x" does not open a `for`.
bool startsWithWord(const std::string& s, std::string_view word) {
    return s.compare(0, word.size(), word) == 0 &&
           (s.size() == word.size() || std::isspace(static_cast<unsigned char>(s[word.size()])));
}

// Finds the `end` matching the `for` at `open`.
size_t matchingEnd(const std::vector<RawLine>& lines, size_t open, const std::string& file) {
    // Both kinds of block count because they share `end`, which must stand alone on its line. For
    // the lines for, if, end, end the depth runs 1, 2, 1, 0 and the last index is returned.
    int depth = 0;
    for (size_t i = open; i < lines.size(); ++i) {
        if (startsWithWord(lines[i].text, "for") || startsWithWord(lines[i].text, "if")) ++depth;
        if (lines[i].text == "end" && --depth == 0) return i;
    }
    throw RecipeError(file + ":" + std::to_string(lines[open].number) + ": no matching 'end'");
}

// Expands lines[from, to) into out. The recursive calls share vars, so a `let` in a loop body
// lasts into the next round and past the loop; only the loop's own names are restored.
void expand(const std::vector<RawLine>& lines, size_t from, size_t to, Variables& vars,
            const std::string& file, std::vector<Line>& out) {
    for (size_t i = from; i < to; ++i) {
        const std::string where = file + ":" + std::to_string(lines[i].number);
        std::string text = lines[i].text;
        // Block words are tested before substitution, because matchingEnd also sees the raw text;
        // a `for` that appears only through substitution opens no block.
        if (startsWithWord(text, "for")) {
            size_t end = matchingEnd(lines, i, file);
            // for NAME in A..B   |   for NAME in w1,w2,w3   |   for A B in a1 b1, a2 b2
            std::string header = trim(text.substr(3));
            size_t in = header.find(" in ");
            if (in == std::string::npos) throw RecipeError(where + ": expected 'for NAME in ...'");
            std::vector<std::string> names;
            {
                std::stringstream ns(header.substr(0, in));
                for (std::string n; ns >> n;) names.push_back(n);
            }
            if (names.empty()) throw RecipeError(where + ": 'for' needs a name");
            std::string range = substitute(trim(header.substr(in + 4)), vars, where);
            // An item that strtod consumes whole is a number, otherwise a word: "12" gives 12,
            // "12px" stays text.
            auto toValue = [](const std::string& item) {
                char* endp = nullptr;
                double v = std::strtod(item.c_str(), &endp);
                return *endp == 0 && !item.empty() ? Value{v, {}} : Value{0, item};
            };
            std::vector<std::vector<Value>> rounds;
            size_t dots = range.find("..");
            if (dots != std::string::npos && names.size() == 1) {
                double a = 0, b = 0;
                try {
                    a = evaluate(range.substr(0, dots), vars).number;
                    b = evaluate(range.substr(dots + 2), vars).number;
                } catch (const RecipeError& e) {
                    throw RecipeError(where + ": " + e.what());
                }
                // Both ends are included and the step is 1; the small tolerance keeps an end
                // reached with rounding error. 2..4 gives 2, 3, 4, and 4..2 gives no round at all.
                for (double v = a; v <= b + 1e-9; v += 1) rounds.push_back({Value{v, {}}});
            } else {
                // With two names, "a1 b1, a2 b2" gives two rounds of two values. Empty groups are
                // skipped, so a trailing comma adds no round.
                std::stringstream ss(range);
                std::string group;
                while (std::getline(ss, group, ',')) {
                    std::stringstream gs(group);
                    std::vector<Value> values;
                    for (std::string item; gs >> item;) values.push_back(toValue(item));
                    if (values.empty()) continue;
                    if (values.size() != names.size())
                        throw RecipeError(where + ": each group needs " +
                                          std::to_string(names.size()) + " values");
                    rounds.push_back(std::move(values));
                }
            }
            // The names may hide outer variables: remember the old values, or that there was none,
            // and put them back after the rounds.
            std::vector<std::optional<Value>> saved;
            for (const std::string& name : names) {
                auto it = vars.find(name);
                saved.push_back(it != vars.end() ? std::optional<Value>(it->second) : std::nullopt);
            }
            for (const auto& values : rounds) {
                for (size_t k = 0; k < names.size(); ++k) vars[names[k]] = values[k];
                expand(lines, i + 1, end, vars, file, out);
            }
            for (size_t k = 0; k < names.size(); ++k) {
                if (saved[k])
                    vars[names[k]] = *saved[k];
                else
                    vars.erase(names[k]);
            }
            i = end;
            continue;
        }
        if (startsWithWord(text, "if")) {
            // if EXPRESSION ... end: the body is kept when the expression is not 0.
            size_t end = matchingEnd(lines, i, file);
            std::string condition = substitute(text.substr(2), vars, where);
            double value = 0;
            try {
                value = evaluate(condition, vars).number;
            } catch (const RecipeError& e) {
                throw RecipeError(where + ": " + e.what());
            }
            // A dropped body is not expanded, so errors in its expressions go unreported, though
            // its blocks must still balance for matchingEnd.
            if (value != 0) expand(lines, i + 1, end, vars, file, out);
            i = end;
            continue;
        }
        if (text == "end") throw RecipeError(where + ": 'end' without 'for' or 'if'");
        // Substitution precedes the `let` test, so a variable's name can itself be built: with i =
        // 2, `let x{i} = 5` sets x2.
        text = substitute(text, vars, where);
        if (startsWithWord(text, "let")) {
            std::string body = trim(text.substr(3));
            size_t eq = body.find('=');
            if (eq == std::string::npos) throw RecipeError(where + ": expected 'let NAME = VALUE'");
            std::string name = trim(body.substr(0, eq));
            std::string rhs = trim(body.substr(eq + 1));
            try {
                vars[name] = evaluate(rhs, vars);
            } catch (const RecipeError& e) {
                // Without blanks or parentheses the failed text is taken as a word; otherwise it
                // looks like an expression and the error stands.
                if (rhs.find_first_of(" \t()") != std::string::npos)
                    throw RecipeError(where + ": " + e.what());
                vars[name] = Value{0, rhs};  // a word such as a colour name
            }
            continue;
        }
        out.push_back(Line{where, tokenize(text, where)});
    }
}

}  // namespace

const std::string& Line::word(size_t i) const {
    if (i >= tokens.size()) fail("too few fields");
    return tokens[i].text;
}

void Line::fail(const std::string& why) const {
    throw RecipeError(where + ": " + why);
}

std::vector<Line> expandRecipe(std::string_view text, const std::string& where, Variables vars) {
    std::vector<RawLine> lines;
    std::stringstream ss{std::string(text)};
    std::string raw;
    int number = 0;
    while (std::getline(ss, raw)) {
        // Skipped lines are counted too, so numbers match the source text. trim also removes the
        // '\r' of a CRLF file, which binary reading leaves in.
        ++number;
        std::string t = trim(stripComment(raw));
        if (!t.empty()) lines.push_back({number, t});
    }
    std::vector<Line> out;
    expand(lines, 0, lines.size(), vars, where, out);
    return out;
}

std::vector<Line> readRecipeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RecipeError("cannot read " + file.string());
    std::stringstream ss;
    ss << in.rdbuf();
    return expandRecipe(ss.str(), file.filename().string());
}

// Keeps a reference to line, so the line must outlive the Statement. An unquoted token with '='
// behind at least one character is an option: size=40 is one, while "a=b" in quotes and =b are
// positional.
Statement::Statement(const Line& line, size_t first) : line_(line) {
    for (size_t i = first; i < line.tokens.size(); ++i) {
        const Token& t = line.tokens[i];
        size_t eq = t.text.find('=');
        if (!t.quoted && eq != std::string::npos && eq > 0)
            options_.emplace_back(t.text.substr(0, eq), t.text.substr(eq + 1));
        else
            positional_.push_back(t.text);
    }
}

const std::string& Statement::at(size_t i) const {
    if (i >= positional_.size()) line_.fail("too few fields");
    return positional_[i];
}

double Statement::number(size_t i) const {
    return parseNumber(at(i), line_);
}

bool Statement::has(std::string_view key) const {
    return option(key).has_value();
}

// Searched from the back, so of a repeated key the last value wins.
std::optional<std::string> Statement::option(std::string_view key) const {
    for (auto it = options_.rbegin(); it != options_.rend(); ++it)
        if (it->first == key) return it->second;
    return std::nullopt;
}

std::string Statement::text(std::string_view key, std::string_view fallback) const {
    auto v = option(key);
    return v ? *v : std::string(fallback);
}

// The fallback covers an absent key only; a present value that is not a number is still an error.
double Statement::number(std::string_view key, double fallback) const {
    auto v = option(key);
    return v ? parseNumber(*v, line_) : fallback;
}

void Statement::allowOnly(std::initializer_list<std::string_view> known) const {
    for (const auto& [key, value] : options_)
        if (std::find(known.begin(), known.end(), key) == known.end())
            line_.fail("unknown option '" + key + "'");
}

// strtod must consume the whole text, so "40px" fails. Empty text needs its own test, because
// there the end is reached without a number.
double parseNumber(const std::string& text, const Line& line) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != 0) line.fail("'" + text + "' is not a number");
    return v;
}

std::vector<std::filesystem::path> listFiles(const std::filesystem::path& folder,
                                             std::string_view extension) {
    std::vector<std::filesystem::path> files;
    // A missing folder counts as empty. extension needs its dot, as in ".txt", because
    // path::extension returns it that way.
    if (!std::filesystem::is_directory(folder)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace restools
