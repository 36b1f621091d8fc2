// The real program, headless under a script: it starts on the game list in the language of
// the environment, and quitting saves the model.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "ShellRun.h"
#include "engine/storage/SettingsStore.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs the program headless on `script` in `folder`, with `environment` before the command;
// returns its exit status.
int runProgram(const shelltest::TempFolder& folder, const std::string& environment,
               const std::string& arguments, const std::string& script) {
    folder.write("script.txt", script);
    const std::string command = "cd '" + folder.path() + "' && env -u LANGUAGE -u LC_ALL -u " +
                                "LC_MESSAGES -u LANG " + environment + " '" + PLAYSHELF_EXE +
                                "' --headless --data-dir data " + arguments +
                                " --script script.txt >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
        ASSERT_EQ(runProgram(folder, c.environment, c.arguments, "frames 2\ndump list.json\n"), 0)
            << readAll(folder.path() + "/err.txt");
        const std::string dump = readAll(folder.path() + "/list.json");
        EXPECT_NE(dump.find("\"screen\": \"MainScene\""), std::string::npos) << c.environment;
        EXPECT_NE(dump.find(std::string("\"text\": \"") + c.firstName + "\""), std::string::npos)
            << c.environment << " " << c.arguments;
    }
}

TEST(Program, QuittingSavesTheModelAndTheNextRunReadsIt) {
    shelltest::TempFolder folder;
    ASSERT_EQ(runProgram(folder, "", "--language en", "frames 2\nquit\n"), 0);
    {
        engine::SettingsStore store(folder.path() + "/data");
        EXPECT_EQ(store.size(), 1129u);  // every saved value, none of the written-through
        EXPECT_EQ(store.peek("sound"), 1);
        EXPECT_EQ(store.peek("lineStarkey79"), 0);
        EXPECT_EQ(store.peek("BKYear"), 0);
        // The next run finds the sound switched off, and keeps it so.
        store.setBool("sound", false);
    }
    ASSERT_EQ(runProgram(folder, "", "--language en", "frames 2\nbackground\nforeground\n"), 0);
    engine::SettingsStore store(folder.path() + "/data");
    EXPECT_EQ(store.peek("sound"), 0);
}
