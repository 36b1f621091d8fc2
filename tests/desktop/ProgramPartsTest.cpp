// The parts of the program that need no running engine: the command line, the script
// language, the device language, the window mapping and the script player's sequencing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "engine/desktop/Application.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/desktop/ProgramOptions.h"
#include "engine/desktop/Script.h"
#include "engine/desktop/ScriptPlayer.h"
#include "engine/desktop/TreeDump.h"
#include "engine/desktop/ViewMapping.h"

namespace engine {
namespace {

// Lets the tests write arguments as a braced list. The result holds either the options or a string
// that says what was wrong.
std::variant<ProgramOptions, std::string> parse(std::vector<std::string_view> args) {
    return parseProgramOptions(args);
}

TEST(ProgramOptions, ReadsEveryOptionAndRefusesBadOnes) {
    // Mixes the two spellings, a value as the next argument and a value after an equals sign. The
    // lone dash after --script is taken as its value, not as an option.
    auto ok = parse({"--headless", "--frame", "720x1440", "--language=zh", "--data-dir", "/d",
                     "--resources", "/r", "--seed", "42", "--script", "-", "--no-ad-reward"});
    // The message is evaluated only when the assertion fails, which is when the result holds the
    // string that std::get asks for.
    ASSERT_TRUE(std::holds_alternative<ProgramOptions>(ok)) << std::get<std::string>(ok);
    const ProgramOptions& o = std::get<ProgramOptions>(ok);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frame, (Size{720, 1440}));
    EXPECT_EQ(o.language, "zh");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.resources, "/r");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.script, "-");
    EXPECT_FALSE(o.adRewards);

    // With no arguments the optional fields stay empty, so a caller can tell "not given" from a
    // given value; ad rewards are on unless switched off.
    const ProgramOptions none = std::get<ProgramOptions>(parse({}));
    EXPECT_FALSE(none.headless);
    EXPECT_FALSE(none.frame);
    EXPECT_FALSE(none.language);
    EXPECT_FALSE(none.seed);
    EXPECT_TRUE(none.adRewards);

    // Covers sizes outside 1 to 4096, values of the wrong form, options whose value is missing,
    // unknown words, and a plain switch that is given a value.
    const std::vector<std::vector<std::string_view>> bad = {
        {"--frame", "1080"},
        {"--frame", "0x100"},
        {"--frame", "axb"},
        {"--frame", "99999x10"},
        {"--frame", "4097x100"},
        {"--frame", "8192x8192"},
        {"--frame"},
        {"--language", "fr"},
        {"--seed", "-1"},
        {"--seed", "1.5"},
        {"--script"},
        {"--bogus"},
        {"extra"},
        {"--headless=yes"},
    };
    for (const auto& args : bad)
        EXPECT_TRUE(std::holds_alternative<std::string>(parse(args))) << args[0];
}

TEST(ProgramOptions, FramesUpTo4096OnASideAreTaken) {
    // Both ends of the range belong to it: a side of 1 and a side of 4096 are accepted, while 0
    // and 4097 are refused above.
    for (const char* frame : {"4096x4096", "1x4096", "1080x2340"}) {
        auto parsed = parse({"--frame", frame});
        ASSERT_TRUE(std::holds_alternative<ProgramOptions>(parsed)) << frame;
    }
}

// A window too big for the display shrinks to fit, its proportions kept; one that fits, or a
// display that reports nothing, keeps the asked size.
TEST(WindowFit, AFrameLargerThanTheDisplayIsScaledDownToFit) {
    struct Case {
        Size frame, usable, window;
    };
    // The smaller of the two ratios sets the scale and the result is cut down to whole pixels:
    // 1080 x 2340 on 1920 x 1200 scales by 1200 / 2340, and 1080 times that is 553.8, so 553. A
    // side does not fall below one pixel: 4096 x 1 on 100 x 100 would come to 0.02 high and stays
    // at 1.
    const Case cases[] = {
        {{1080, 2340}, {1920, 1200}, {553, 1200}}, {{1080, 2340}, {1920, 2400}, {1080, 2340}},
        {{4000, 1000}, {1920, 1080}, {1920, 480}}, {{540, 1200}, {1280, 1024}, {460, 1024}},
        {{425, 921}, {1280, 1024}, {425, 921}},    {{3000, 3000}, {800, 600}, {600, 600}},
        {{4096, 1}, {100, 100}, {100, 1}},         {{1080, 2340}, {0, 0}, {1080, 2340}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitFrameToDisplay(c.frame, c.usable), c.window)
            << c.frame.width << "x" << c.frame.height << " on " << c.usable.width << "x"
            << c.usable.height;
    }
}

TEST(BackKey, ButtonPicturesOfAWayBackOrHomeAreKnownByTheirNames) {
    for (const char* back : {"backItem.png", "hex_back_item.png", "sd_back1.png", "line_back_n.png",
                             "line_home_c.png", "hex_home_item.png", "card_homes.png"})
        EXPECT_TRUE(isBackFrameName(back)) << back;
    // A plain search for the word would not do: background, feedback and playback_n contain "back"
    // and homer contains "home", yet none of them counts, while card_homes above does.
    for (const char* other : {"background.png", "bk_ground.png", "feedback.png", "homer.png",
                              "sort_pause_item.png", "playback_n.png"})
        EXPECT_FALSE(isBackFrameName(other)) << other;
    for (const char* caption : {"Back", "Home", "返回", "首页"})
        EXPECT_TRUE(isBackCaption(caption));
    // Captions are compared whole, with case and spaces counting, so even a trailing space makes a
    // difference.
    for (const char* caption : {"Backup", "back", "Levels", "返回 "})
        EXPECT_FALSE(isBackCaption(caption)) << caption;
    // The script command of the same name stands alone; a word after it is an error.
    EXPECT_EQ(parseScriptLine("back").command->kind, ScriptCommand::Kind::Back);
    EXPECT_FALSE(parseScriptLine("back now").error.empty());
}

TEST(Script, AByteOrderMarkAtTheStartIsSkipped) {
    // The literal is broken after the mark because the f of "frames" is a hexadecimal digit and
    // would otherwise be read as part of the \xBF escape.
    EXPECT_EQ(splitLines("\xEF\xBB\xBF"
                         "frames 1\nquit\n"),
              (std::vector<std::string>{"frames 1", "quit"}));
    // Anywhere else it stays, and the line is then bad.
    EXPECT_EQ(splitLines("frames 1\n\xEF\xBB\xBF"
                         "quit\n")[1],
              "\xEF\xBB\xBF"
              "quit");
}

// A parsed line has three outcomes: a command, an error text, or neither for a line with nothing
// to do. The groups below take them in turn, with quoting checked in between.
TEST(Script, ParsesEachCommandAndNamesWhatIsWrongWithABadLine) {
    using K = ScriptCommand::Kind;
    struct Good {
        const char* line;
        K kind;
        int frames;
        Vec2 point;
    };
    // A wait becomes whole frames at 60 a second, rounded up: 0.01 s is 0.6 of a frame, so 1, and
    // 1.0001 s is 60.006 frames, so 61. Fields that a command does not use are expected at zero.
    const Good good[] = {
        {"frames 12", K::Frames, 12, {}},
        {"  frames 0   # nothing", K::Frames, 0, {}},
        {"wait 0.5", K::Wait, 30, {}},
        {"wait 0.01", K::Wait, 1, {}},
        {"wait 1.0001", K::Wait, 61, {}},
        {"wait 0", K::Wait, 0, {}},
        {"tap 500 1000", K::Tap, 0, {500, 1000}},
        {"down -3.5 7", K::Down, 0, {-3.5f, 7}},
        {"move 1e2 2", K::Move, 0, {100, 2}},
        {"up 1 2\r", K::Up, 0, {1, 2}},
        {"cancel", K::Cancel, 0, {}},
        {"background", K::Background, 0, {}},
        {"foreground", K::Foreground, 0, {}},
        {"reward", K::Reward, 0, {}},
        {"quit", K::Quit, 0, {}},
    };
    for (const Good& g : good) {
        ScriptLine parsed = parseScriptLine(g.line);
        ASSERT_TRUE(parsed.command) << g.line << ": " << parsed.error;
        EXPECT_EQ(parsed.command->kind, g.kind) << g.line;
        EXPECT_EQ(parsed.command->frames, g.frames) << g.line;
        EXPECT_EQ(parsed.command->point, g.point) << g.line;
    }

    // Neither a command nor an error, so the caller can pass over such a line without stopping the
    // script.
    for (const char* blank : {"", "   ", "# a comment", "\t# another"}) {
        ScriptLine parsed = parseScriptLine(blank);
        EXPECT_FALSE(parsed.command) << blank;
        EXPECT_TRUE(parsed.error.empty()) << blank;
    }

    // Inside quotes a # does not start a comment, spaces do not end the value, and a backslash
    // lets a quote be part of the text.
    ScriptLine node =
        parseScriptLine(R"(tapnode type=Sprite name=go tag=7 text="Play #1 \"now\"")");
    ASSERT_TRUE(node.command) << node.error;
    EXPECT_EQ(node.command->selector.type, "Sprite");
    EXPECT_EQ(node.command->selector.name, "go");
    EXPECT_EQ(node.command->selector.tag, 7);
    EXPECT_EQ(node.command->selector.text, "Play #1 \"now\"");
    // A key that is not mentioned stays unset, which keeps it apart from a key given with some
    // value.
    EXPECT_FALSE(node.command->selector.frame);

    ScriptLine dump = parseScriptLine("dump \"out dir/a.json\"");
    ASSERT_TRUE(dump.command);
    EXPECT_EQ(dump.command->path, "out dir/a.json");

    // Among the less obvious ones: a frame count must be whole, "nan" is not a coordinate, tapnode
    // needs at least one key=value pair with a known key, and an opened quote has to be closed.
    for (const char* bad :
         {"jump 1", "frames", "frames -1", "frames 1.5", "frames 2 3", "wait -1", "wait x", "tap 1",
          "tap 1 y", "tap nan 1", "cancel 1", "tapnode", "tapnode colour=red", "tapnode tag=x",
          "tapnode name", "dump", "screenshot a b", "quit now", "tap \"1 2"}) {
        ScriptLine parsed = parseScriptLine(bad);
        EXPECT_FALSE(parsed.command) << bad;
        EXPECT_FALSE(parsed.error.empty()) << bad;
    }
}

TEST(Script, SplitsLinesOfAnyEnding) {
    EXPECT_EQ(splitLines("a\nb\r\nc"), (std::vector<std::string>{"a", "b", "c"}));
    // Empty lines are kept, so a line's place in the list still gives its number in the script.
    // The final line break does not open another line.
    EXPECT_EQ(splitLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(splitLines("").empty());
}

// Sets the locale variables for one scope and puts the earlier ones back at its end. The
// environment belongs to the whole process, so a leftover value would reach other tests.
class ScopedEnv {
  public:
    // Pass only the four names listed below: any other variable would be set but not restored.
    explicit ScopedEnv(std::map<std::string, const char*> values) {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = std::getenv(name);
            // Copied into a string, because the pointer from getenv() may not survive later
            // changes to the environment. An unset variable is stored as nullopt, which differs
            // from one set to an empty string.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            // Cleared even if the case does not mention it, so the locale of the machine running
            // the test cannot leak in.
            unsetenv(name);
        }
        for (auto& [name, value] : values) setenv(name.c_str(), value, 1);
    }
    ~ScopedEnv() {
        for (auto& [name, value] : saved_) {
            // A variable that was unset before is removed again, not left behind as an empty one.
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DeviceLanguage, ComesFromTheFirstLocaleVariableThatNamesOne) {
    struct Case {
        std::map<std::string, const char*> env;
        const char* language;
        bool chinese;
    };
    // LANGUAGE goes before LC_ALL, and both LC_ALL and LC_MESSAGES go before LANG. An empty value
    // and "C" name no language and are passed over. LANGUAGE may be a list, of which the first
    // entry is taken: "zh_CN:en" gives "zh_CN".
    const Case cases[] = {
        {{{"LANG", "zh_CN.UTF-8"}}, "zh_CN.UTF-8", true},
        {{{"LANG", "ja_JP.UTF-8"}}, "ja_JP.UTF-8", false},
        {{{"LANG", "zh_CN.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}}, "en_US.UTF-8", false},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_TW.UTF-8"}}, "zh_TW.UTF-8", true},
        {{{"LANGUAGE", "zh_CN:en"}, {"LC_ALL", "en_US.UTF-8"}}, "zh_CN", true},
        {{{"LANGUAGE", ""}, {"LC_ALL", "C"}, {"LANG", "zh_HK"}}, "zh_HK", true},
        {{}, "", false},
    };
    for (const Case& c : cases) {
        // Made anew for each case and undone at the end of the round, so no case sees the
        // variables of the one before.
        ScopedEnv env(c.env);
        EXPECT_EQ(languageFromEnvironment(), c.language);
        EXPECT_EQ(isChineseLanguage(languageFromEnvironment()), c.chinese) << c.language;
    }
    EXPECT_TRUE(isChineseLanguage("zh"));
    EXPECT_TRUE(isChineseLanguage("zh-Hant"));
    EXPECT_FALSE(isChineseLanguage("z"));
    EXPECT_FALSE(isChineseLanguage("en"));
}

TEST(ViewMapping, FitsTheFrameIntoTheWindowAndMapsPointsToDesignUnits) {
    // A 500 x 1000 frame of a 1000-unit-wide design: two units a pixel.
    ViewMapping same{{500, 1000}, {500, 1000}, {1000, 2000}};
    EXPECT_EQ(same.frameArea(), (PixelRect{0, 0, 500, 1000}));
    // Window points count y downwards from the top and design points count it upwards from the
    // bottom, so the window's y of 1000 becomes 0.
    EXPECT_EQ(same.toDesign({0, 1000}), (Vec2{0, 0}));        // bottom-left
    EXPECT_EQ(same.toDesign({250, 500}), (Vec2{500, 1000}));  // centre
    EXPECT_EQ(same.toDesign({500, 0}), (Vec2{1000, 2000}));   // top-right

    // Resized wider: the frame keeps its proportions, centred between bars.
    ViewMapping wide{{500, 1000}, {1000, 1000}, {1000, 2000}};
    // The height allows a scale of 1, so the frame stays 500 wide and the other 500 pixels are
    // split into two bars of 250. The left bar is subtracted before a point is scaled.
    EXPECT_EQ(wide.frameArea(), (PixelRect{250, 0, 500, 1000}));
    EXPECT_EQ(wide.toDesign({250, 1000}), (Vec2{0, 0}));
    EXPECT_EQ(wide.toDesign({500, 500}), (Vec2{500, 1000}));

    // Resized to half the height: half the scale.
    ViewMapping small{{500, 1000}, {400, 500}, {1000, 2000}};
    // The scale is the smaller of 400 / 500 and 500 / 1000, so 0.5. That gives 250 x 500, with
    // bars of (400 - 250) / 2 = 75.
    EXPECT_EQ(small.frameArea(), (PixelRect{75, 0, 250, 500}));
    // x is (200 - 75) * 1000 / 250 = 500, and y is (500 - 250) * 2000 / 500 = 1000.
    EXPECT_EQ(small.toDesign({200, 250}), (Vec2{500, 1000}));
}

// A target that writes down what the script does to it.
class Recorder : public ScriptTarget {
  public:
    std::vector<std::string> events;
    // Stamped on each event, so a test sees not just what happened but between which frames.
    // play() moves it on.
    int frame = 0;

    void touch(TouchPhase phase, Vec2 p) override {
        // Indexed by the numeric value of the phase, so the names have to stay in the order of the
        // enum.
        const char* names[] = {"began", "moved", "ended", "cancelled"};
        events.push_back(std::to_string(frame) + " " + names[int(phase)] + " " +
                         std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
    void background() override { events.push_back(std::to_string(frame) + " background"); }
    void foreground() override { events.push_back(std::to_string(frame) + " foreground"); }
    void reward() override { events.push_back(std::to_string(frame) + " reward"); }
    std::string dump(const std::string& path) override {
        events.push_back(std::to_string(frame) + " dump " + path);
        // An empty string means success and anything else is the error text; the path "bad" stands
        // for a file that cannot be written.
        return path == "bad" ? "cannot write bad" : "";
    }
    std::string screenshot(const std::string& path) override {
        events.push_back(std::to_string(frame) + " screenshot " + path);
        return {};
    }
    // With no tree, a tapnode command has nothing to match, which the error cases below make use
    // of.
    Node* root() override { return nullptr; }

    // Plays to the end, counting frames; the last step.
    ScriptPlayer::Step play(ScriptPlayer& player) {
        // The player hands back control when it wants frames to pass. Here they are merely
        // counted, so no engine is needed, and the first step of another kind ends the loop.
        for (;;) {
            ScriptPlayer::Step step = player.next();
            if (step.kind != ScriptPlayer::Step::Kind::Frames) return step;
            frame += step.frames;
        }
    }
};

TEST(ScriptPlayer, RunsCommandsBetweenTheFramesTheyAskFor) {
    Recorder target;
    ScriptPlayer player({"frames 2", "tap 10 20", "down 1 1", "move 2 2", "up 3 3", "wait 0.05",
                         "background", "foreground", "reward", "dump a.json", "screenshot b.png"},
                        target);
    ScriptPlayer::Step last = target.play(player);
    EXPECT_EQ(last.kind, ScriptPlayer::Step::Kind::Finished);
    // Two frames are asked for outright, the tap takes two, and the wait of 0.05 s is three. The
    // tap begins at frame 2, ends at 3 and lets one more frame pass, so the next command runs at
    // 4. Down, move and up take no frames of their own.
    EXPECT_EQ(target.frame, 2 + 2 + 3);
    EXPECT_EQ(target.events, (std::vector<std::string>{"2 began 10,20", "3 ended 10,20",
                                                       "4 began 1,1", "4 moved 2,2", "4 ended 3,3",
                                                       "7 background", "7 foreground", "7 reward",
                                                       "7 dump a.json", "7 screenshot b.png"}));
}

TEST(ScriptPlayer, StopsAtTheFirstBadLineWithItsNumber) {
    struct Case {
        std::vector<std::string> lines;
        int line;
        ScriptPlayer::Step::Kind kind;
        // How many events the target has received when the script ends, which shows that the
        // failing line and those after it did nothing.
        size_t eventsBefore;
    };
    using K = ScriptPlayer::Step::Kind;
    const Case cases[] = {
        {{"frames 1", "# fine", "jump", "tap 1 1"}, 3, K::Error, 0},
        {{"tap 1 1", "up 1 1"}, 2, K::Error, 2},    // no touch is down
        {{"down 1 1", "tap 2 2"}, 2, K::Error, 1},  // a touch is down already
        {{"cancel"}, 1, K::Error, 0},
        {{"tapnode name=nothing"}, 1, K::Error, 0},  // no tree: nothing matches
        {{"dump bad", "reward"}, 1, K::Error, 1},    // the dump could not be written
        {{"reward", "quit", "reward"}, 2, K::Quit, 1},
        {{"down 1 1", "background", "down 2 2"}, 3, K::Finished, 3},  // background cancels
    };
    for (const Case& c : cases) {
        Recorder target;
        ScriptPlayer player(c.lines, target);
        ScriptPlayer::Step last = target.play(player);
        EXPECT_EQ(last.kind, c.kind) << c.lines[0] << ": " << last.message;
        // The number starts at 1. For a script that runs to its end it is that of the last line.
        EXPECT_EQ(last.line, c.line) << c.lines[0];
        EXPECT_EQ(target.events.size(), c.eventsBefore) << c.lines[0];
    }
}

}  // namespace
}  // namespace engine
