// The real program as a desktop user meets it: progress outlives a killed process, one copy
// runs per data folder, and a folder that is not a resource root is refused at once.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "ShellRun.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using testsupport::quote;

// The ball sort screen's pause overlay, its sound switch turned off.
const std::string kSoundOff =
    "frames 2\n"
    "tapnode type=ImageButton tag=5\n"
    "frames 2\n"
    "tapnode frame=sort_pause_item.png\n"
    "wait 0.7\n"
    "tapnode type=ToggleButton\n";

// Starts the program headless on `script` in `folder` and, once the script has written
// "marker.json" (it then runs on for hours), sends `signal`. The exit status, or -1.
int runUntilMarkerThenSignal(const fs::path& folder, const std::string& script, int signal) {
    testsupport::writeFile(folder / "script.txt", script + "dump marker.json\nframes 100000000\n");
    const std::string inner = quote(testsupport::builtProgram()) + " --headless --resources " +
                              quote(testsupport::builtResources()) +
                              " --data-dir data --script script.txt & echo $! > pid; wait $!";
    int status = -1;
    std::thread program(
        [&] { status = testsupport::run("sh", "-c " + quote(inner), folder).status; });
    pid_t pid = 0;
    // Bounded: the script's frames take well under a second.
    for (int i = 0; i < 600 && pid == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (fs::exists(folder / "marker.json") && fs::exists(folder / "pid"))
            pid = std::atoi(testsupport::readFile(folder / "pid").c_str());
    }
    if (pid > 0) kill(pid, signal);
    program.join();
    return pid > 0 ? status : -2;
}

// Progress kept by the model until a save: after a kill the next start must find it.
TEST(ProgressKept, AKilledOrHungUpRunKeepsWhatWasPlayed) {
    struct Case {
        const char* name;
        std::string script;
    };
    const Case kinds[] = {
        // Left in the game: the save every few seconds keeps it.
        {"a while later", kSoundOff + "frames 400\n"},
        // Back on the list at once: a screen replacing another saves.
        {"back on the list", kSoundOff + "tapnode frame=hex_back_item.png\nwait 0.7\n"},
    };
    for (const Case& kind : kinds) {
        for (int signal : {SIGKILL, SIGHUP}) {
            SCOPED_TRACE(testing::Message() << kind.name << ", signal " << signal);
            shelltest::TempFolder folder;
            const int status = runUntilMarkerThenSignal(folder.path(), kind.script, signal);
            ASSERT_NE(status, -2) << testsupport::readFile(folder / "stderr.txt");
            // A hang-up quits as Ctrl+C does; a kill leaves no exit status of its own.
            if (signal == SIGHUP) {
                EXPECT_EQ(status, 0);
            }
            engine::SettingsStore store(folder / "data");
            EXPECT_EQ(store.peek("sound"), 0);
        }
    }
}

TEST(ProgressKept, ASecondCopyOnTheSameDataFolderIsRefused) {
    shelltest::TempFolder folder;
    fs::create_directories(folder / "data");
    // A running copy holds the lock file of the folder.
    const int held = ::open((folder / "data" / "playshelf.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const testsupport::ScriptRunner program("--language en");
    const auto refused = program.run(folder / "data", folder / "script.txt", "frames 2\nquit\n");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("another copy is running on the data folder"), std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(folder / "data" / "settings.db")) << "the first copy's store is left";
    ::close(held);
    // Once it is gone the folder is free, and a copy on another folder never waited.
    EXPECT_EQ(program.run(folder / "data", folder / "script.txt", "frames 2\nquit\n").status, 0);
}

TEST(ProgressKept, AFolderThatIsNotAResourceRootIsRefusedInOneLine) {
    shelltest::TempFolder folder;
    fs::create_directories(folder / "empty");
    const auto run = testsupport::ScriptRunner("--language en")
                         .withResources((folder / "empty").string())
                         .run(folder / "data", folder / "script.txt", "frames 2\nquit\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("is not a resource root: it lacks en.lproj/language.plist"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("WARN"), std::string::npos) << "one line, no warnings before it";
}

}  // namespace
