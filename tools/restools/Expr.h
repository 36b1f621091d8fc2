#pragma once
// A tiny arithmetic evaluator for the numbers inside resource descriptions ("{40 + n * 12}"),
// so a family of pictures or sounds is written once with its parameters.

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace restools {

// A variable holds a number, or a word when it was bound to one ("for c in red,blue").
struct Value {
    double number = 0;
    std::string word;  // non-empty for a word
    bool isWord() const { return !word.empty(); }
};

using Variables = std::map<std::string, Value, std::less<>>;

struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Evaluates + - * / % ( ), comparisons (< <= > >= == !=, giving 1 or 0), && || !, `c ? a : b`,
// unary minus, variables and the functions min, max, abs, floor, ceil, round, sqrt, pow, sin,
// cos (degrees), exp, log. A lone word variable ("{c}") yields that word.
Value evaluate(std::string_view text, const Variables& vars);

// Numbers print as integers when integral, else with up to six decimals.
std::string formatNumber(double value);

}  // namespace restools
