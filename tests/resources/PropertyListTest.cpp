/*
 * Feeds XML text to the property-list parser and checks the values it returns and how it behaves
 * on faulty input. Parsing always ends in a dictionary in these tests: a fault or a missing file
 * gives an empty one plus a single log line with the name passed in. The typed getters then fall
 * back to a default for absent keys and for values of another type, so callers can chain lookups
 * without checking each step. Log counts are part of the contract, which is why the log is reset
 * before each test and again between fault cases.
 */
#include "engine/resources/PropertyList.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/resources/FileLocator.h"
#include "tests/resources/Fixtures.h"

namespace engine {
namespace {

// Wraps a body in the usual declaration, DOCTYPE and plist element, so the parser must get past
// all three. The body is pasted in unescaped, which lets tests pass broken markup.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>";
}

class PropertyListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogCapture(true);
        setLogToStderr(false);
        resetLog();
    }
    void TearDown() override { setLogToStderr(true); }
};

TEST_F(PropertyListTest, ReadsEveryValueType) {
    PlistValue v = PropertyList::parse(plist(R"(<dict>
        <key>title</key><string>Ball &amp; Box 你好</string>
        <key>blank</key><string> </string>
        <key>empty</key><string/>
        <key>count</key><integer> -42 </integer>
        <key>big</key><integer>9000000000</integer>
        <key>ratio</key><real>2.5</real>
        <key>on</key><true/>
        <key>off</key><false/>
        <key>when</key><date>2020-01-02T03:04:05Z</date>
        <key>blob</key><data>AAEC</data>
        <!-- a comment between entries -->
        <key>list</key><array><integer>1</integer><string>two</string><array/></array>
        <key>nested</key><dict><key>inner</key><dict><key>x</key><integer>7</integer></dict></dict>
    </dict>)"),
                                       "types.plist");
    ASSERT_TRUE(v.isDict());
    EXPECT_EQ(v.stringFor("title"), "Ball & Box 你好");
    // Text made of blanks alone is kept inside a string, although the blanks and line breaks
    // between elements are ignored.
    EXPECT_EQ(v.stringFor("blank"), " ");
    // The type is checked first because stringFor also returns "" for an absent key and could not
    // tell the two apart.
    EXPECT_TRUE(v["empty"].isString());
    EXPECT_EQ(v.stringFor("empty"), "");
    // The blanks around the number in the source are skipped.
    EXPECT_EQ(v.integerFor("count"), -42);
    // Larger than 2^32 = 4294967296, so the value must be held in 64 bits.
    EXPECT_EQ(v.integerFor("big"), 9000000000LL);
    EXPECT_DOUBLE_EQ(v.realFor("ratio"), 2.5);
    EXPECT_DOUBLE_EQ(v.realFor("count"), -42.0) << "an integer reads as a real";
    EXPECT_TRUE(v.boolFor("on"));
    // The default is true, so a false result proves that the entry was read and not just missing.
    EXPECT_FALSE(v.boolFor("off", true));
    // Dates and data blocks come back as the text in the file, not decoded.
    EXPECT_EQ(v.stringFor("when"), "2020-01-02T03:04:05Z");
    EXPECT_EQ(v.stringFor("blob"), "AAEC");
    ASSERT_EQ(v["list"].size(), 3u);
    EXPECT_EQ(v["list"].at(0).integer(), 1);
    EXPECT_EQ(v["list"].at(1).string(), "two");
    EXPECT_TRUE(v["list"].at(2).isArray());
    // One past the end of the three elements: the result is a none value rather than a failure.
    EXPECT_TRUE(v["list"].at(3).isNone());
    EXPECT_EQ(v["nested"]["inner"].integerFor("x"), 7);
    EXPECT_EQ(capturedLog().size(), 0u);
}

TEST_F(PropertyListTest, TypedGettersTreatOtherTypesAsMissing) {
    PlistValue v = PropertyList::parse(
        plist("<dict><key>n</key><integer>3</integer><key>s</key><string>3</string>"
              "<key>b</key><true/></dict>"),
        "typed.plist");
    EXPECT_EQ(v.stringFor("n"), "") << "a non-string counts as missing when a string is asked";
    // The string holds "3", yet it is not converted: the default comes back.
    EXPECT_EQ(v.integerFor("s", -1), -1);
    EXPECT_EQ(v.integerFor("b", -1), -1);
    // A nonzero integer does not count as true.
    EXPECT_FALSE(v.boolFor("n"));
    EXPECT_EQ(v.stringFor("absent"), "");
    // Indexing the integer gives a none value, indexing that again is harmless, and the final
    // getter returns its default of 5.
    EXPECT_EQ(v["n"]["deeper"].integerFor("x", 5), 5) << "lookups through non-dictionaries";
}

TEST_F(PropertyListTest, DuplicateKeyLastWins) {
    PlistValue v = PropertyList::parse(
        plist("<dict><key>k</key><string>first</string><key>k</key><string>last</string></dict>"),
        "dup.plist");
    EXPECT_EQ(v.stringFor("k"), "last");
    EXPECT_EQ(v.size(), 1u);
}

TEST_F(PropertyListTest, BareDictionaryWithoutPlistElementIsRead) {
    PlistValue v = PropertyList::parse("<dict><key>a</key><integer>1</integer></dict>", "bare");
    EXPECT_EQ(v.integerFor("a"), 1);
}

TEST_F(PropertyListTest, FaultsGiveAnEmptyDictionaryAndOneLineNamingTheFile) {
    // Seventy arrays inside the dictionary make 71 levels, past the limit.
    std::string deep;
    for (int i = 0; i < 70; ++i) deep += "<array>";
    for (int i = 0; i < 70; ++i) deep += "</array>";
    std::string justDeepEnough = "<dict><key>a</key>";
    // The dictionary is level 1 and the arrays are levels 2 to 64, so this text is exactly as deep
    // as allowed. Changing the limit means changing this count.
    for (int i = 0; i < 63; ++i) justDeepEnough += "<array>";
    for (int i = 0; i < 63; ++i) justDeepEnough += "</array>";
    justDeepEnough += "</dict>";

    struct Case {
        const char* name;
        std::string text;
    };
    // The name of a case is also the file name given to the parser, and the log is searched for
    // it. The overflowing integer has more than twenty digits, while the largest signed 64-bit
    // value has 19.
    const Case cases[] = {
        {"unclosed", plist("<dict><key>a</key><string>x</string>")},
        {"not-xml", "just some words"},
        {"empty-file", ""},
        {"top-array", plist("<array><string>x</string></array>")},
        {"two-tops", plist("<dict/><dict/>")},
        {"key-without-value", plist("<dict><key>a</key></dict>")},
        {"value-without-key", plist("<dict><string>x</string></dict>")},
        {"unknown-element", plist("<dict><key>a</key><color>red</color></dict>")},
        {"bad-integer", plist("<dict><key>a</key><integer>12abc</integer></dict>")},
        {"overflowing-integer",
         plist("<dict><key>a</key><integer>99999999999999999999999</integer></dict>")},
        {"empty-integer", plist("<dict><key>a</key><integer/></dict>")},
        {"bad-real", plist("<dict><key>a</key><real>1.5.5</real></dict>")},
        {"element-in-string", plist("<dict><key>a</key><string>x<b/></string></dict>")},
        {"stray-text", plist("<dict>hello<key>a</key><true/></dict>")},
        {"true-with-content", plist("<dict><key>a</key><true>no</true></dict>")},
        {"too-deep", plist("<dict><key>a</key>" + deep + "</dict>")},
    };
    for (const Case& c : cases) {
        // Lines pile up across calls, so each case starts from an empty log.
        resetLog();
        PlistValue v = PropertyList::parse(c.text, c.name);
        // Holds even for "top-array", whose text has an array at the top: the caller gets a
        // dictionary whatever was in the file.
        EXPECT_TRUE(v.isDict()) << c.name;
        // Entries read before the fault are dropped as well: "unclosed" has a complete entry for
        // a, and still the size is 0.
        EXPECT_EQ(v.size(), 0u) << c.name;
        EXPECT_EQ(countLogLines(c.name), 1u) << c.name;
    }
    resetLog();
    PlistValue ok = PropertyList::parse(plist(justDeepEnough), "deep-enough");
    EXPECT_TRUE(ok.contains("a")) << "64 levels are allowed";
    EXPECT_EQ(capturedLog().size(), 0u);
}

TEST_F(PropertyListTest, MissingFileIsAnEmptyDictionary) {
    fixtures::TempDir dir;
    dir.write("en.lproj/language.plist",
              plist("<dict><key>main_font</key><string>arial.ttf</string></dict>"));
    FileLocator locator(dir.path());
    locator.setSearchFolders({"en.lproj"});
    // load takes the bare name and finds the file through the locator's search folder, so the same
    // call can serve another language once the folders are changed.
    EXPECT_EQ(PropertyList::load(locator, "language.plist").stringFor("main_font"), "arial.ttf");
    // The result looks the same as that of an empty dictionary in a file; the log line is what
    // tells them apart.
    PlistValue missing = PropertyList::load(locator, "absent.plist");
    EXPECT_TRUE(missing.isDict());
    EXPECT_EQ(missing.size(), 0u);
    EXPECT_EQ(countLogLines("absent.plist"), 1u);
}

}  // namespace
}  // namespace engine
