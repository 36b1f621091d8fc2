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
