// The real program, headless under a script: it starts on the game list in the language of
// the environment, and quitting saves the model.

#include <gtest/gtest.h>

#include <string>

#include "ShellRun.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/ProgramRun.h"

namespace {

// Runs the program headless on `script` in `folder`, with `environment` before the command
// (none of the language variables of the test's own) and no resource root given, so the
// program finds the built one itself.
testsupport::RunResult runProgram(const shelltest::TempFolder& folder,
                                  const std::string& environment, const std::string& arguments,
                                  const std::string& script) {
    const testsupport::ScriptRunner program =
        testsupport::ScriptRunner()
            .withEnvironment("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG " + environment)
            .withResources("");
    return program.run(folder / "data", folder / "script.txt", script, arguments);
}

}  // namespace

TEST(Program, StartsOnTheGameListInTheEnvironmentsLanguage) {
    struct Case {
        const char* environment;
        const char* arguments;
        const char* firstName;
    };
    const Case cases[] = {
        {"LANG=zh_CN.UTF-8", "", "数字滑块"},
        {"LANG=ja_JP.UTF-8", "", "Sliding"},
        {"LANG=zh_CN.UTF-8", "--language en", "Sliding"},
        {"", "--language zh --frame 1080x1920", "数字滑块"},
    };
    for (const Case& c : cases) {
        shelltest::TempFolder folder;
        const auto run =
            runProgram(folder, c.environment, c.arguments, "frames 2\ndump list.json\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string dump = testsupport::readFile(folder / "list.json");
        EXPECT_NE(dump.find("\"screen\": \"MainScene\""), std::string::npos) << c.environment;
        EXPECT_NE(dump.find(std::string("\"text\": \"") + c.firstName + "\""), std::string::npos)
            << c.environment << " " << c.arguments;
    }
}

TEST(Program, QuittingSavesTheModelAndTheNextRunReadsIt) {
    shelltest::TempFolder folder;
    ASSERT_EQ(runProgram(folder, "", "--language en", "frames 2\nquit\n").status, 0);
    {
        engine::SettingsStore store(folder / "data");
        EXPECT_EQ(store.size(), 1129u);  // every saved value, none of the written-through
        EXPECT_EQ(store.peek("sound"), 1);
        EXPECT_EQ(store.peek("lineStarkey79"), 0);
        EXPECT_EQ(store.peek("BKYear"), 0);
        // The next run finds the sound switched off, and keeps it so.
        store.setBool("sound", false);
    }
    ASSERT_EQ(runProgram(folder, "", "--language en", "frames 2\nbackground\nforeground\n").status,
              0);
    engine::SettingsStore store(folder / "data");
    EXPECT_EQ(store.peek("sound"), 0);
}

// Escape (the script's `back`) taps the screen's own way back: from a game's first screen and
// from the pause overlay over a game, both to the game list; on the list, which has none, it
// does nothing.
TEST(Program, EscapeDoesWhatTheScreensOwnBackButtonDoes) {
    struct Case {
        const char* name;
        std::string script;
    };
    const Case cases[] = {
        {"sliding menu", "frames 2\ntapnode type=ImageButton tag=1\nwait 1\nback\nwait 1\n"},
        {"pause overlay",
         "frames 2\ntapnode type=ImageButton tag=5\nwait 1\n"
         "tapnode frame=sort_pause_item.png\nwait 0.7\nback\nwait 1\n"},
        {"game list", "frames 2\nback\nwait 1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shelltest::TempFolder folder;
        const auto run = runProgram(folder, "", "--language en", c.script + "dump after.json\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string dump = testsupport::readFile(folder / "after.json");
        EXPECT_NE(dump.find("\"screen\": \"MainScene\""), std::string::npos);
    }
}
