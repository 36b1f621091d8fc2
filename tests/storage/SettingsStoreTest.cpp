/*
 * Checks the settings store against real SQLite files in temporary folders, then the rule that
 * picks the data folder. What reached the file is mostly judged by opening another SettingsStore
 * on the same folder, since the store that made a write also answers from memory. A raw SQLite
 * connection prepares odd databases, changes rows behind the store's back or holds the write lock.
 * Log checks count captured lines, so the log must be emptied before the step they measure. Block
 * scopes matter too: leaving one ends a batch or closes a store before the next step looks at the
 * file.
 */
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/DataFolder.h"
#include "tests/storage/TempFolder.h"

namespace {

using engine::SettingsStore;
namespace fs = std::filesystem;

class SettingsStoreTest : public testing::Test {
  protected:
    // Capture has to be on and the log empty before a test body starts, because the tests count
    // captured lines and one expects none at all.
    void SetUp() override {
        engine::setLogCapture(true);
        engine::setLogToStderr(false);
        engine::resetLog();
    }
    void TearDown() override {
        engine::resetLog();
        engine::setLogToStderr(true);
    }
    fs::path file() const { return folder.path() / "settings.db"; }
    // Matches by prefix because a file moved aside gets a further suffix after "broken-"; the live
    // settings.db does not match.
    std::vector<fs::path> brokenFiles() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            if (entry.path().filename().string().starts_with("settings.db.broken-"))
                out.push_back(entry.path());
        }
        return out;
    }
    // GoogleTest builds a new fixture for each test, so no test sees another's file. The folder is
    // removed with the fixture, after the stores local to the test body are closed.
    TempFolder folder;
};

// Runs SQL on the file through a connection of its own, as another reader would.
void rawExec(const fs::path& file, const std::string& sql) {
    // sqlite3_open creates a missing file, which lets a test build a database before any store has
    // opened the folder. The ASSERT leaves only this helper, not the test that called it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST_F(SettingsStoreTest, ReadsGiveDefaultsAndWrittenValuesLastAcrossRuns) {
    {
        SettingsStore store(folder.path());
        ASSERT_TRUE(store.isPersistent());
        EXPECT_EQ(store.getInt("popCoins", 30), 30);
        EXPECT_TRUE(store.getBool("sound", true));
        EXPECT_EQ(engine::capturedLog().size(), 0u) << "absent keys are not worth a log line";
        store.setInt("popCoins", 50);
        store.setInt("lineScene", -1);
        store.setInt("low", INT_MIN);
        store.setBool("sound", false);
        store.setBool("isRight", true);
    }
    // The first store closed with its block, so these values can only come from the file.
    SettingsStore store(folder.path());
    EXPECT_EQ(store.getInt("popCoins", 30), 50);
    EXPECT_EQ(store.getInt("lineScene", 0), -1);
    EXPECT_EQ(store.getInt("low", 0), INT_MIN);
    EXPECT_FALSE(store.getBool("sound", true));
    EXPECT_TRUE(store.getBool("isRight", false));
    // A bool is kept as a number: the true written above reads back as the int 1.
    EXPECT_EQ(store.getInt("isRight", 0), 1);
    EXPECT_EQ(store.getInt("PopCoins", 7), 7) << "keys are case-sensitive";
    EXPECT_EQ(brokenFiles().size(), 0u);
}

TEST_F(SettingsStoreTest, StoredNumbersReadAsBoolsAndClampAsInts) {
    // The table is made by hand with the columns the store accepts. 9000000000 fits SQLite's
    // 64-bit integer but not an int, so it has to read as INT_MAX, and its negative as INT_MIN,
    // rather than wrap.
    rawExec(file(),
            "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
            "INSERT INTO settings VALUES('two', 2), ('minus', -1), ('zero', 0),"
            "('huge', 9000000000), ('tiny', -9000000000);");
    SettingsStore store(folder.path());
    EXPECT_TRUE(store.getBool("two", false));
    EXPECT_TRUE(store.getBool("minus", false));
    EXPECT_FALSE(store.getBool("zero", true));
    EXPECT_EQ(store.getInt("huge", 0), INT_MAX);
    EXPECT_EQ(store.getInt("tiny", 0), INT_MIN);
}

TEST_F(SettingsStoreTest, EverySetReachesTheFileAtOnceEvenWhenUnchanged) {
    SettingsStore store(folder.path());
    SettingsStore reader(folder.path());  // a second connection sees only what was stored
    store.resetCounters();
    for (int i = 0; i < 3; ++i) store.setInt("mineBestKey0", 42);
    EXPECT_EQ(store.writeCount(), 3u);
    // Puts 1 in the file while the store still holds 42. If setInt skipped a value equal to the
    // one in memory, the row would stay 1 and the fresh store below would not read 42.
    rawExec(file(), "UPDATE settings SET value = 1 WHERE key = 'mineBestKey0'");
    store.setInt("mineBestKey0", 42);  // equal to what the store holds: still written
    // Opened while the first store is still open, so the 42 cannot be owed to a last write on
    // closing.
    SettingsStore again(folder.path());
    EXPECT_EQ(again.getInt("mineBestKey0", 0), 42);
    EXPECT_EQ(store.pendingWrites(), 0u);
}

TEST_F(SettingsStoreTest, BatchIsInvisibleUntilItEndsAndNests) {
    SettingsStore store(folder.path());
    store.setInt("a", 1);
    {
        auto outer = store.batch();
        store.setInt("a", 2);
        {
            // The end of the inner batch must not store anything by itself: the reader opened
            // after it still finds a at 1 and b absent. Both values appear only once the outer
            // batch has ended.
            auto inner = store.batch();
            store.setInt("b", 3);
        }
        EXPECT_EQ(store.getInt("a", 0), 2) << "the store itself reads its new values";
        SettingsStore reader(folder.path());
        EXPECT_EQ(reader.getInt("a", 0), 1);
        EXPECT_EQ(reader.getInt("b", 0), 0);
    }
    SettingsStore reader(folder.path());
    EXPECT_EQ(reader.getInt("a", 0), 2);
    EXPECT_EQ(reader.getInt("b", 0), 3);
}

TEST_F(SettingsStoreTest, CountsReadsAndWrites) {
    SettingsStore store(folder.path());
    store.getInt("x", 0);
    store.getBool("y", false);
    store.setInt("x", 1);
    EXPECT_EQ(store.readCount(), 2u);
    EXPECT_EQ(store.writeCount(), 1u);
    EXPECT_EQ(store.peek("x"), 1);
    // Reading y with a default did not create the key, so peek finds nothing.
    EXPECT_EQ(store.peek("y"), std::nullopt);
    EXPECT_EQ(store.readCount(), 2u) << "peeking is not a read";
    store.resetCounters();
    EXPECT_EQ(store.readCount() + store.writeCount(), 0u);
}

TEST_F(SettingsStoreTest, KeysLongerThan64BytesAreRefused) {
    SettingsStore store(folder.path());
    // 64 bytes is the longest key accepted, so the two keys sit on either side of the limit.
    const std::string longest(64, 'k');
    const std::string tooLong(65, 'k');
    store.setInt(longest, 5);
    store.setInt(tooLong, 6);
    EXPECT_EQ(store.getInt(longest, 0), 5);
    // The refused key is not kept in memory either: the store that was given 6 answers with the
    // default.
    EXPECT_EQ(store.getInt(tooLong, 0), 0);
    EXPECT_GE(engine::countLogLines("key of 65 bytes refused"), 1u);
    SettingsStore again(folder.path());
    EXPECT_EQ(again.size(), 1u);
}

TEST_F(SettingsStoreTest, FailedWriteStaysInMemoryAndTheNextWriteRetriesIt) {
    SettingsStore store(folder.path());
    store.setInt("kept", 1);

    // Another connection holding the write lock makes our writes fail at once.
    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &blocker), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock without changing a row, so the later ROLLBACK only
    // releases it.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("kept", 2);
    {
        // The batch's write is tried when this block ends, while the lock is still held. It then
        // waits beside "kept", which makes the two pending writes counted below.
        auto batch = store.batch();
        store.setInt("batched", 3);
    }
    EXPECT_EQ(store.getInt("kept", 0), 2);
    EXPECT_EQ(store.getInt("batched", 0), 3);
    EXPECT_EQ(store.pendingWrites(), 2u);
    EXPECT_GE(engine::countLogLines("kept in memory"), 1u);
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);

    // One successful write carries the waiting ones with it: "kept" and "batched" go out together
    // with "later", and the count drops from 2 to 0.
    store.setInt("later", 4);
    EXPECT_EQ(store.pendingWrites(), 0u);

    // A value still pending when the store closes gets its last try then.
    ASSERT_EQ(sqlite3_open(file().c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("atClose", 5);
    EXPECT_EQ(store.pendingWrites(), 1u);
    // The lock goes before close() but no further set is made, so closing is the only chance left
    // for "atClose" to be stored.
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    store.close();
    SettingsStore again(folder.path());
    EXPECT_EQ(again.getInt("kept", 0), 2);
    EXPECT_EQ(again.getInt("batched", 0), 3);
    EXPECT_EQ(again.getInt("later", 0), 4);
    EXPECT_EQ(again.getInt("atClose", 0), 5);
}

// Writes a database with `sql`, for files that are valid SQLite but not ours.
void writeDatabase(const fs::path& file, const std::string& sql) {
    rawExec(file, sql);
}

// A valid store file with many rows, then damaged inside its pages.
void writeCorruptedStore(const fs::path& folder) {
    {
        // The store and its batch must be finished before the file is damaged, or a later commit
        // could write over the junk.
        SettingsStore store(folder);
        auto batch = store.batch();
        for (int i = 0; i < 3000; ++i) store.setInt("key" + std::to_string(i), i);
    }
    // Moves whatever a write-ahead log still holds into settings.db, so that the damage hits the
    // pages a later open reads.
    rawExec(folder / "settings.db", "PRAGMA wal_checkpoint(TRUNCATE)");
    // Opening for both input and output keeps the existing content; output alone would truncate
    // the file and leave no database to damage.
    std::fstream f(folder / "settings.db", std::ios::in | std::ios::out | std::ios::binary);
    // With SQLite's usual pages of 4096 bytes this is byte 12388, 100 bytes into the fourth page.
    // The 3000 bytes of junk end at 15388, short of the next page at 16384, so the file header
    // stays intact and opening alone need not reveal the damage.
    f.seekp(4096 * 3 + 100);
    std::string junk(3000, '\x5a');
    f.write(junk.data(), std::streamsize(junk.size()));
}

TEST_F(SettingsStoreTest, DamagedFilesAreMovedAsideAndTheRunStartsFromDefaults) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> make;
    };
    // The cases run from content that is no database, through a folder in the file's place and a
    // damaged store, to sound databases whose schema is not the store's. The last has the right
    // columns and is refused for its trigger.
    const Case cases[] = {
        {"random bytes",
         [](const fs::path& d) { std::ofstream(d / "settings.db") << std::string(5000, '\x17'); }},
        {"text", [](const fs::path& d) { std::ofstream(d / "settings.db") << "sound=1\n"; }},
        {"truncated header",
         [](const fs::path& d) { std::ofstream(d / "settings.db") << "SQLite format 3"; }},
        {"a folder", [](const fs::path& d) { fs::create_directory(d / "settings.db"); }},
        {"damaged pages", writeCorruptedStore},
        {"other columns",
         [](const fs::path& d) {
             writeDatabase(d / "settings.db",
                           "CREATE TABLE settings(a, b); INSERT INTO settings "
                           "VALUES(1, 2);");
         }},
        {"a trigger",
         [](const fs::path& d) {
             writeDatabase(d / "settings.db",
                           "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                           "CREATE TABLE log(x); CREATE TRIGGER t AFTER INSERT ON settings "
                           "BEGIN INSERT INTO log VALUES(1); END;");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, so exactly one moved file is expected every time.
        TempFolder local;
        c.make(local.path());
        // Preparing a case may itself open a store, as the damaged pages do; emptying the log here
        // leaves only the lines of the store under test.
        engine::resetLog();
        {
            SettingsStore store(local.path());
            EXPECT_TRUE(store.isPersistent());
            EXPECT_EQ(store.size(), 0u);
            // The damaged store held key5 with the value 5. Getting the default shows that rows
            // are not salvaged from the old file.
            EXPECT_EQ(store.getInt("key5", -3), -3);
            store.setInt("fresh", 9);
        }
        EXPECT_EQ(engine::countLogLines("starting from defaults"), 1u);
        int broken = 0;
        for (const auto& entry : fs::directory_iterator(local.path()))
            broken += entry.path().filename().string().starts_with("settings.db.broken-");
        EXPECT_EQ(broken, 1) << "the damaged file is kept, never deleted";
        // Opens the replacement file, which must be accepted as a normal store and hold the value
        // written after the move.
        SettingsStore again(local.path());
        EXPECT_EQ(again.getInt("fresh", 0), 9);
    }
}

TEST_F(SettingsStoreTest, AnEmptyFileIsANewStoreAndOddRowsAreSkipped) {
    std::ofstream(file()).close();
    {
        SettingsStore store(folder.path());
        EXPECT_TRUE(store.isPersistent());
        store.setInt("good", 1);
    }
    // SQLite keeps 'abc' as text and 1.5 as a real even in an INTEGER column, and the last row has
    // a blob for its key. Each is skipped for its type, although the 7 beside the blob is a good
    // number.
    rawExec(file(), "INSERT INTO settings VALUES('word', 'abc'), ('real', 1.5), (X'07', 7)");
    engine::resetLog();
    SettingsStore store(folder.path());
    EXPECT_EQ(store.getInt("good", 0), 1);
    EXPECT_EQ(store.getInt("word", -1), -1);
    EXPECT_EQ(store.getInt("real", -1), -1);
    EXPECT_EQ(store.size(), 1u);
    // The skipped rows are reported together in one line, not one line each.
    EXPECT_EQ(engine::countLogLines("3 rows"), 1u);
    EXPECT_EQ(brokenFiles().size(), 0u) << "one odd row is no reason to drop the rest";
}

TEST_F(SettingsStoreTest, ReadOnlyFileKeepsItsValuesAndIsNotMoved) {
    {
        SettingsStore store(folder.path());
        store.setInt("level", 12);
    }
    // Leaves write-ahead logging, so the file can be read alone; a database in that mode may need
    // side files that a read-only open cannot set up.
    rawExec(file(), "PRAGMA journal_mode=DELETE");
    fs::permissions(file(), fs::perms::owner_read, fs::perm_options::replace);
    // A user such as root can write in spite of the mode, and the store would then be persistent,
    // so the test would prove nothing.
    if (access(file().c_str(), W_OK) == 0) GTEST_SKIP() << "running as a user that ignores modes";
    SettingsStore store(folder.path());
    EXPECT_FALSE(store.isPersistent());
    EXPECT_EQ(store.getInt("level", 0), 12);
    // The write is accepted in memory, so the running program sees 13 although the file cannot
    // take it.
    store.setInt("level", 13);
    EXPECT_EQ(store.getInt("level", 0), 13);
    EXPECT_EQ(brokenFiles().size(), 0u);
    EXPECT_EQ(engine::countLogLines("read-only"), 1u);
}

TEST_F(SettingsStoreTest, UnusableFolderRunsInMemory) {
    fs::path blocked = folder.path() / "plain-file";
    std::ofstream(blocked) << "x";
    // A folder cannot be created beneath a plain file, so the store has nowhere to put its
    // database.
    SettingsStore store(blocked / "data");
    EXPECT_FALSE(store.isPersistent());
    store.setInt("a", 1);
    EXPECT_EQ(store.getInt("a", 0), 1);
    EXPECT_EQ(engine::countLogLines("kept in memory only"), 1u);
}

TEST(DataFolder, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A null xdg stands for an unset variable. Unset, empty and relative values all fall back to
    // the home folder; only an absolute path is used.
    const Case cases[] = {
        {"/xdg", "/home/u", "/xdg/playshelf"},
        {nullptr, "/home/u", "/home/u/.local/share/playshelf"},
        {"", "/home/u", "/home/u/.local/share/playshelf"},
        {"relative/path", "/home/u", "/home/u/.local/share/playshelf"},
    };
    // The old values are copied into strings because setenv may invalidate the pointers getenv
    // returned.
    std::string oldXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string oldHome = getenv("HOME") ? getenv("HOME") : "";
    for (const Case& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(engine::defaultDataFolder(), fs::path(c.expected));
    }
    setenv("HOME", oldHome.c_str(), 1);
    // An empty variable is restored as unset, which gives the same data folder, as the cases above
    // show.
    if (oldXdg.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
}

}  // namespace
