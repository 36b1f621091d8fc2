#pragma once
// The line format shared by every committed resource source (pictures, sounds, fonts,
// manifests): one statement a line, "# " comments, `let` for numbers, `for ... end` loops,
// `if ... end` and
// `{expression}` substitution, so that families ("icon1.png" to "icon15.png") are written once.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/restools/Expr.h"

namespace restools {

struct Token {
    std::string text;
    bool quoted = false;  // began with a double quote: never an option
};

struct Line {
    std::string where;  // "file:line" for messages
    std::vector<Token> tokens;

    const std::string& word(size_t i) const;  // the i-th token or a RecipeError
    size_t size() const { return tokens.size(); }
    [[noreturn]] void fail(const std::string& why) const;
};

// Expands loops and substitutions of `text` into plain lines. `where` names the source.
std::vector<Line> expandRecipe(std::string_view text, const std::string& where,
                               Variables vars = {});
std::vector<Line> readRecipeFile(const std::filesystem::path& file);

// The positional tokens and the `key=value` options of a line, from token `first` on.
class Statement {
  public:
    Statement(const Line& line, size_t first = 1);

    size_t count() const { return positional_.size(); }
    const std::string& at(size_t i) const;
    double number(size_t i) const;
    bool has(std::string_view key) const;
    std::optional<std::string> option(std::string_view key) const;
    std::string text(std::string_view key, std::string_view fallback) const;
    double number(std::string_view key, double fallback) const;
    // Every option key must be one of `known`: a misspelt option is an error, not a no-op.
    void allowOnly(std::initializer_list<std::string_view> known) const;
    const Line& line() const { return line_; }

  private:
    const Line& line_;
    std::vector<std::string> positional_;
    std::vector<std::pair<std::string, std::string>> options_;
};

double parseNumber(const std::string& text, const Line& line);
// Sorted list of files with the extension under `folder` (recursively), for a stable order.
std::vector<std::filesystem::path> listFiles(const std::filesystem::path& folder,
                                             std::string_view extension);

}  // namespace restools
