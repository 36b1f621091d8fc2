// A process killed in the middle of a save must leave the file with the whole save or none of
// it. The writer runs in a child process that reports its progress through a pipe and is
// killed with SIGKILL at a chosen point.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"
#include "tests/storage/TempFolder.h"

namespace {

using engine::SettingsStore;

constexpr int kSaveSize = 1129;  // the keys one save of the game model writes

std::string key(int i) {
    return "saveKey" + std::to_string(i);
}

// What the child does before it waits to be killed.
enum class Stop { AfterWrites, AfterCommit, Never };

struct Plan {
    const char* name;
    Stop stop;
    int writes;  // writes made inside the open batch before stopping (AfterWrites)
};

// Forks a writer that opens the store, saves `generation` into every key inside one batch and
// reports through the pipe; the parent kills it at the planned point.
void runKilledWriter(const std::filesystem::path& folder, const Plan& plan) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        engine::setLogToStderr(false);
        SettingsStore store(folder);
        for (int generation = 2;; ++generation) {
            {
                auto batch = store.batch();
                for (int i = 0; i < kSaveSize; ++i) {
                    if (plan.stop == Stop::AfterWrites && i == plan.writes) {
                        char note = 'w';
                        (void)!write(pipeFds[1], &note, 1);
                        pause();
                    }
                    store.setInt(key(i), generation);
                }
                if (plan.stop == Stop::AfterWrites && plan.writes == kSaveSize) {
                    char note = 'w';
                    (void)!write(pipeFds[1], &note, 1);
                    pause();
                }
            }
            char note = 'c';
            (void)!write(pipeFds[1], &note, 1);
            if (plan.stop == Stop::AfterCommit) pause();
        }
    }
    close(pipeFds[1]);
    // Stop::Never: let three whole saves land, then kill wherever the fourth one is.
    int notes = plan.stop == Stop::Never ? 3 : 1;
    for (int i = 0; i < notes; ++i) {
        char note;
        ASSERT_EQ(read(pipeFds[0], &note, 1), 1);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST(SettingsCrash, KilledSaveLeavesAllOldOrAllNewValues) {
    const Plan plans[] = {
        {"before the first write", Stop::AfterWrites, 0},
        {"after one write", Stop::AfterWrites, 1},
        {"half way", Stop::AfterWrites, kSaveSize / 2},
        {"every write made, not committed", Stop::AfterWrites, kSaveSize},
        {"after the commit", Stop::AfterCommit, 0},
        {"anywhere in a later save", Stop::Never, 0},
    };
    for (const Plan& plan : plans) {
        SCOPED_TRACE(plan.name);
        TempFolder folder;
        {
            SettingsStore store(folder.path());
            auto batch = store.batch();
            for (int i = 0; i < kSaveSize; ++i) store.setInt(key(i), 1);
        }
        runKilledWriter(folder.path(), plan);

        SettingsStore store(folder.path());
        ASSERT_TRUE(store.isPersistent());
        const int first = store.getInt(key(0), -1);
        int mismatches = 0;
        for (int i = 0; i < kSaveSize; ++i) mismatches += store.getInt(key(i), -1) != first;
        EXPECT_EQ(mismatches, 0) << "a save was stored in part";
        switch (plan.stop) {
            case Stop::AfterWrites:
                EXPECT_EQ(first, 1);
                break;
            case Stop::AfterCommit:
                EXPECT_EQ(first, 2);
                break;
            case Stop::Never:
                EXPECT_GE(first, 4);
                break;
        }
    }
}

TEST(SettingsCrash, SingleWriteLastsFromTheMomentItIsMade) {
    TempFolder folder;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::setLogToStderr(false);
        SettingsStore store(folder.path());
        store.setInt("sdLevel", 17);
        char note = 'w';
        (void)!write(pipeFds[1], &note, 1);
        pause();
    }
    char note;
    ASSERT_EQ(read(pipeFds[0], &note, 1), 1);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(pipeFds[0]);
    close(pipeFds[1]);
    SettingsStore store(folder.path());
    EXPECT_EQ(store.getInt("sdLevel", 0), 17);
}

}  // namespace
