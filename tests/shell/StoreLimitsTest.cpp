// Every stored value at an edge of its type, as a damaged or edited settings file can leave
// them, played through each game of the list: the program must neither crash nor (under the
// sanitizers) overflow, and no value that was at the top of its range may come back wrapped
// round to the bottom of it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ShellRun.h"
#include "engine/storage/SettingsStore.h"
#include "shell/ModelFields.h"
#include "tests/support/ProgramRun.h"

namespace {

struct StoredKey {
    std::string key;
    bool isBool;
};

std::vector<StoredKey> everyStoredKey() {
    shelltest::ShellRun run;
    std::vector<StoredKey> keys;
    for (const shell::StoredField& field : shell::storedFields()) {
        const shell::FieldView view = field.view(run.model());
        for (int i = 0; i < view.count; ++i)
            keys.push_back({shell::keyFor(field, i), view.isBool()});
    }
    return keys;
}

// Opens the game of `tag` from the list (the second page for tags 11 to 15), then touches it
// as a player finding their way would: taps across the screen and a drag from the bottom up,
// a trip to the background, and back to the list where the game has a way there.
std::string playScript(int tag) {
    std::string script = "frames 2\n";
    if (tag > 10) {
        script +=
            "down 800 300\nframes 2\nmove 500 300\nframes 2\nmove 200 300\nframes 2\n"
            "up 200 300\nwait 0.6\n";
    }
    script += "tapnode type=ImageButton tag=" + std::to_string(tag) + "\nwait 1.5\n";
    for (const char* point : {"500 1000", "300 700", "700 1300", "500 1600", "250 400"})
        script += "tap " + std::string(point) + "\nwait 0.4\n";
    script +=
        "down 500 300\nframes 3\nmove 500 700\nframes 3\nmove 520 1000\nframes 3\n"
        "up 520 1000\nwait 1.5\nbackground\nforeground\nwait 0.5\nquit\n";
    return script;
}

TEST(StoreLimits, EveryGamePlaysOnAStoreWithEveryValueAtItsLimits) {
    const std::vector<StoredKey> keys = everyStoredKey();
    ASSERT_GT(keys.size(), 4000u);
    const testsupport::ScriptRunner program("--language en --seed 3");
    for (const int32_t limit : {INT32_MAX, INT32_MIN}) {
        for (int tag = 1; tag <= 15; ++tag) {
            SCOPED_TRACE(testing::Message() << "game " << tag << ", every value " << limit);
            shelltest::TempFolder folder;
            {
                engine::SettingsStore store(folder / "data");
                auto batch = store.batch();
                for (const StoredKey& k : keys) {
                    if (k.isBool)
                        store.setBool(k.key, true);
                    else
                        store.setInt(k.key, limit);
                }
            }
            const auto run = program.run(folder / "data", folder / "script.txt", playScript(tag));
            ASSERT_EQ(run.status, 0) << run.err;
            if (limit != INT32_MAX) continue;
            engine::SettingsStore store(folder / "data");
            for (const StoredKey& k : keys) {
                if (k.isBool) continue;
                const auto value = store.peek(k.key);
                ASSERT_TRUE(value.has_value()) << k.key;
                // A game may store -1 and the like for "none"; a sum that wrapped lands far below.
                EXPECT_GT(*value, INT32_MIN / 2) << k.key << " wrapped round";
            }
        }
    }
}

}  // namespace
