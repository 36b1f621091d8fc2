// The shared line format: loops, conditions, substitution and the errors a typo must give.
#include <gtest/gtest.h>

#include "tools/restools/Expr.h"
#include "tools/restools/Recipe.h"

namespace restools {
namespace {

// Each line's tokens are joined with single blanks, and the quotes of a quoted field are gone by
// then. The text "a # b" therefore compares as three bare words, and this helper cannot tell the
// two apart.
std::vector<std::string> joined(const std::vector<Line>& lines) {
    std::vector<std::string> out;
    for (const Line& l : lines) {
        std::string s;
        for (const Token& t : l.tokens) s += (s.empty() ? "" : " ") + t.text;
        out.push_back(s);
    }
    return out;
}

TEST(Recipe, ExpandsLoopsConditionsAndSubstitutions) {
    const char* text = R"(# a comment
let w = 10
for n in 1..3
if n != 2
frame icon{n}.png {w * n} fill=#ff8800   # trailing comment
end
end
for name size in big 3, small 1
pic {name} {size + 0.5}
end
text "a # b" x=1
)";
    // With w = 10, n = 1 gives 10 and n = 3 gives 30, while n = 2 is dropped by the condition. A
    // hash inside fill=#ff8800 or inside quotes stays; one standing after blanks starts a comment.
    EXPECT_EQ(joined(expandRecipe(text, "t")),
              (std::vector<std::string>{"frame icon1.png 10 fill=#ff8800",
                                        "frame icon3.png 30 fill=#ff8800", "pic big 3.5",
                                        "pic small 1.5", "text a # b x=1"}));
}

TEST(Recipe, ReportsWhereAMistakeIs) {
    // The second string is the source name passed to expandRecipe plus the line to blame. A loop
    // that is never closed is blamed on its own "for" line, here 2, not on the end of the text.
    const std::pair<const char*, const char*> cases[] = {
        {"a\nfor n in 1..2\nb\n", "t:2"},        // no end
        {"end\n", "t:1"},                        // stray end
        {"a {1 +}\n", "t:1"},                    // bad expression
        {"x\ny {nope}\n", "t:2"},                // unknown variable
        {"for a b in 1 2, 3\nz\nend\n", "t:1"},  // short group
        {"text \"open\n", "t:1"},                // unclosed quote
    };
    for (auto [text, where] : cases) {
        try {
            expandRecipe(text, "t");
            ADD_FAILURE() << "no error for: " << text;
        } catch (const RecipeError& e) {
            // This is a substring search, so the wording around the position is free to change.
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
        }
    }
}

TEST(Recipe, StatementsRefuseUnknownOptions) {
    auto lines = expandRecipe("rect 1 2 fill=@red fil=@blue \"w=3\"\n", "t");
    Statement st(lines[0]);
    // The three fields are 1, 2 and the quoted w=3; the leading word rect is not counted, and at()
    // counts from zero.
    EXPECT_EQ(st.count(), 3u);  // a quoted "w=3" is a field, not an option
    EXPECT_EQ(st.at(2), "w=3");
    EXPECT_EQ(st.text("fill", ""), "@red");
    // The misspelt fil passes through expansion and construction unnoticed. Only allowOnly refuses
    // it, so a statement that skips that call would accept the typo.
    EXPECT_THROW(st.allowOnly({"fill"}), RecipeError);
    EXPECT_NO_THROW(st.allowOnly({"fill", "fil"}));
}

TEST(Expr, EvaluatesTheOperatorsDescriptionsUse) {
    Variables v{{"n", Value{4, {}}}, {"c", Value{0, "red"}}};
    // Comparisons and logic yield 1 or 0. The sine takes degrees: sin(90) * 100 rounds to 100,
    // where radians would give 89.
    const std::pair<const char*, double> cases[] = {
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"-n + 10", 6},
        {"7 % 4", 3},
        {"n < 5 ? 1 : 2", 1},
        {"n >= 5 || n == 4", 1},
        {"n > 1 && !(n == 4)", 0},
        {"max(1, n, 3)", 4},
        {"floor(7 / 2)", 3},
        {"pow(2, 10)", 1024},
        {"round(sin(90) * 100)", 100},
        {"n != 4", 0},
    };
    for (auto [text, want] : cases) EXPECT_DOUBLE_EQ(evaluate(text, v).number, want) << text;
    EXPECT_EQ(evaluate("c", v).word, "red");
    // The variable c carries the number 0 beside its word, yet arithmetic on a word must throw
    // rather than quietly use that 0.
    EXPECT_THROW(evaluate("c + 1", v), RecipeError);
    EXPECT_THROW(evaluate("1 / 0", v), RecipeError);
    EXPECT_EQ(formatNumber(3.0), "3");
    EXPECT_EQ(formatNumber(-0.25), "-0.25");
}

}  // namespace
}  // namespace restools
