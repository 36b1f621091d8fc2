/*
 * Evaluates the arithmetic expressions of the recipes and turns numbers back into short text. A
 * recursive-descent parser computes the value while it reads, with one method for each level of
 * precedence, from the conditional down to single numbers, names and calls. The methods share one
 * read position, and each leaves it just behind what it has consumed. Errors are thrown as
 * RecipeError with the whole expression quoted.
 */
#include "tools/restools/Expr.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

namespace restools {
namespace {

class Parser {
  public:
    // Neither the text nor the variables are copied, so both must outlive the parser.
    Parser(std::string_view text, const Variables& vars) : text_(text), vars_(vars) {}

    Value run() {
        skipBlanks();
        // A single word variable is the one non-numeric result.
        size_t start = pos_;
        // A word is accepted only when its name is the entire expression. In every other case the
        // position goes back to the start and the name is read again as part of a numeric
        // expression.
        if (pos_ < text_.size() && isNameStart(text_[pos_])) {
            std::string name = readName();
            skipBlanks();
            if (pos_ == text_.size()) {
                auto it = vars_.find(name);
                if (it != vars_.end() && it->second.isWord()) return it->second;
            }
            pos_ = start;
        }
        double v = conditional();
        skipBlanks();
        // Whatever is left over is an error: "2 3" stops after the 2 and reports the 3.
        if (pos_ != text_.size()) fail("unexpected '" + std::string(text_.substr(pos_)) + "'");
        return Value{v, {}};
    }

  private:
    static bool isNameStart(char c) {
        // The cast is needed because the character functions are undefined for negative char
        // values, which non-ASCII bytes can be.
        return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
    }
    static bool isNameChar(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    }

    [[noreturn]] void fail(const std::string& why) const {
        throw RecipeError("in expression '" + std::string(text_) + "': " + why);
    }
    void skipBlanks() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }
    // Blanks are skipped even when the token is not there. The match is a plain prefix test, so
    // callers must try a longer operator before a shorter one that begins it.
    bool accept(std::string_view token) {
        skipBlanks();
        if (text_.substr(pos_, token.size()) == token) {
            pos_ += token.size();
            return true;
        }
        return false;
    }
    std::string readName() {
        size_t start = pos_;
        while (pos_ < text_.size() && isNameChar(text_[pos_])) ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    // Both branches are computed and one is then chosen, since reading and computing are the same
    // step; an error in the branch not taken still throws. The recursion groups chains to the
    // right, so a ? b : c ? d : e needs no brackets.
    double conditional() {
        double c = logicalOr();
        if (accept("?")) {
            double a = conditional();
            if (!accept(":")) fail("':' expected");
            double b = conditional();
            return c != 0 ? a : b;
        }
        return c;
    }
    // The new operand stands left of the C++ || so that it is always parsed; the other way round,
    // a true left side would skip it and leave its text unread. The result is 1 or 0, but a lone
    // operand keeps its value.
    double logicalOr() {
        double a = logicalAnd();
        while (accept("||")) a = (logicalAnd() != 0) || a != 0;
        return a;
    }
    double logicalAnd() {
        double a = comparison();
        while (accept("&&")) a = (comparison() != 0) && a != 0;
        return a;
    }
    // "<=" and ">=" are tried before "<" and ">", which would otherwise take the first character
    // and leave the "=" behind. Chains run left to right on 1 or 0: 3 > 2 > 1 becomes 1 > 1, which
    // is 0.
    double comparison() {
        double a = sum();
        for (;;) {
            if (accept("<="))
                a = a <= sum();
            else if (accept(">="))
                a = a >= sum();
            else if (accept("=="))
                a = a == sum();
            else if (accept("!="))
                a = a != sum();
            else if (accept("<"))
                a = a < sum();
            else if (accept(">"))
                a = a > sum();
            else
                return a;
        }
    }
    // Looping instead of recursing groups to the left: 10 - 4 - 3 is 3, not 9.
    double sum() {
        double a = product();
        for (;;) {
            if (accept("+"))
                a += product();
            else if (accept("-"))
                a -= product();
            else
                return a;
        }
    }
    double product() {
        double a = unary();
        for (;;) {
            if (accept("*")) {
                a *= unary();
            } else if (accept("/")) {
                double b = unary();
                if (b == 0) fail("division by zero");
                a /= b;
            } else if (accept("%")) {
                double b = unary();
                if (b == 0) fail("modulo by zero");
                // fmod works on fractions and keeps the sign of the left side: 5.5 % 2 is 1.5 and
                // -7 % 3 is -1.
                a = std::fmod(a, b);
            } else {
                return a;
            }
        }
    }
    double unary() {
        if (accept("-")) return -unary();
        // The failed accept("-") above has already skipped blanks, so the text can be looked at
        // directly. A "!=" without a left side is thus reported as a missing number, not read as a
        // negation.
        if (text_.substr(pos_, 2) != "!=" && accept("!")) return unary() == 0;
        if (accept("+")) return unary();
        return primary();
    }
    double primary() {
        skipBlanks();
        if (accept("(")) {
            double v = conditional();
            if (!accept(")")) fail("')' expected");
            return v;
        }
        if (pos_ < text_.size() &&
            (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.')) {
            size_t start = pos_;
            while (pos_ < text_.size() &&
                   (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
                ++pos_;
            return std::stod(std::string(text_.substr(start, pos_ - start)));
        }
        if (pos_ < text_.size() && isNameStart(text_[pos_])) {
            std::string name = readName();
            // A name followed by "(" is always a call, even if a variable has the same name.
            if (accept("(")) return call(name);
            auto it = vars_.find(name);
            if (it == vars_.end()) fail("unknown variable '" + name + "'");
            if (it->second.isWord()) fail("'" + name + "' is a word, not a number");
            return it->second.number;
        }
        fail("number expected");
    }
    // The opening bracket is already consumed. Arguments are full expressions, so calls and
    // conditionals may be nested in them.
    double call(const std::string& name) {
        std::vector<double> args;
        if (!accept(")")) {
            do args.push_back(conditional());
            while (accept(","));
            if (!accept(")")) fail("')' expected after arguments of " + name);
        }
        auto need = [&](size_t n) {
            if (args.size() != n) fail(name + " takes " + std::to_string(n) + " arguments");
        };
        constexpr double kRad = 3.14159265358979323846 / 180.0;
        if (name == "min" || name == "max") {
            if (args.empty()) fail(name + " needs arguments");
            double v = args[0];
            for (double a : args) v = name == "min" ? std::min(v, a) : std::max(v, a);
            return v;
        }
        if (name == "pow") return need(2), std::pow(args[0], args[1]);
        // Every function from here on takes one argument, and the count is checked before args[0]
        // is read because the list may be empty.
        need(1);
        double x = args[0];
        if (name == "abs") return std::fabs(x);
        if (name == "floor") return std::floor(x);
        if (name == "ceil") return std::ceil(x);
        if (name == "round") return std::round(x);
        if (name == "sqrt") return std::sqrt(x);
        // Angles are in degrees: sin(30) is 0.5.
        if (name == "sin") return std::sin(x * kRad);
        if (name == "cos") return std::cos(x * kRad);
        if (name == "exp") return std::exp(x);
        if (name == "log") return std::log(x);
        fail("unknown function '" + name + "'");
    }

    std::string_view text_;
    const Variables& vars_;
    size_t pos_ = 0;
};

}  // namespace

Value evaluate(std::string_view text, const Variables& vars) {
    return Parser(text, vars).run();
}

// Values within 1e-9 of a whole number are written without decimals, and a tiny negative one gives
// "0" instead of "-0". Others get six decimals with trailing zeros removed: 0.25 goes from
// "0.250000" to "0.25".
std::string formatNumber(double value) {
    double rounded = std::round(value);
    if (std::fabs(value - rounded) < 1e-9 && std::fabs(rounded) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", rounded == 0 ? 0.0 : rounded);
        return buf;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", value);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // A value such as 2.0000001 loses all its decimals to rounding and stripping, which leaves
    // "2." and a point to remove.
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace restools
