/*
 * Keeps settings in a map that answers reads and copies changes to a SQLite table. A set marks its
 * key dirty and writes it at once or inside the open batch's transaction. Keys stay dirty until a
 * write or commit succeeds, so a failed value is tried again by a later write, batch or close.
 * Opening checks the file first, moves a damaged one aside and starts a fresh one. Without a
 * usable database the handle is null and the map works alone.
 */
#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "engine";
SettingsStore* installed = nullptr;

// The only objects our own file ever holds; anything else (a view, a trigger, another table)
// means the file is not what we wrote, and a trigger could even run on our writes.
bool isOurSchemaObject(std::string_view type, std::string_view name) {
    // SQLite itself creates this index for the table's text primary key.
    return (type == "table" && name == "settings") ||
           (type == "index" && name == "sqlite_autoindex_settings_1");
}

// UTC and fixed-width fields make the names sort by time.
std::string brokenSuffix() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return std::string(".broken-") + text;
}

// Opening can fail without giving a handle, and then only the code describes the error.
std::string sqliteMessage(sqlite3* db, int code) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

}  // namespace

SettingsStore& SettingsStore::instance() {
    if (!installed) {
        // Has no database, and its values do not pass to a store installed later.
        static SettingsStore fallback;
        logOnce(LogLevel::Warn, kTag, "settings-fallback",
                "settings used with no engine running; values are kept in memory only");
        return fallback;
    }
    return *installed;
}

void SettingsStore::install(SettingsStore* store) {
    installed = store;
}

void SettingsStore::uninstall(SettingsStore* store) {
    if (installed == store) installed = nullptr;
}

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(const std::filesystem::path& dataFolder) {
    open(dataFolder);
}

SettingsStore::~SettingsStore() {
    close();  // a value an earlier write failed to store gets its last try
}

bool SettingsStore::open(const std::filesystem::path& dataFolder) {
    // Pending values must reach the old file before the map and the dirty set are emptied.
    close();
    values_.clear();
    dirty_.clear();
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    path_ = dataFolder / kFileName;
    if (error) {
        logf(LogLevel::Error, kTag,
             "settings: cannot create the data folder %s (%s); values are "
             "kept in memory only",
             dataFolder.c_str(), error.message().c_str());
        return false;
    }
    OpenResult result = openFile();
    // One retry only: if the file could not be moved, the second attempt meets the same damage and
    // ends in memory-only mode.
    if (result == OpenResult::Damaged) {
        moveAside();
        result = openFile();
    }
    // Returns before the clearing below, so the values read from the file stay available.
    if (result == OpenResult::ReadOnly) return false;
    if (result != OpenResult::Ok) {
        closeHandles();
        values_.clear();
        logf(LogLevel::Error, kTag, "settings: %s cannot be used; values are kept in memory only",
             path_.c_str());
        return false;
    }
    return true;
}

// Ends open batches first, so their transaction is settled before the last flush. A Batch object
// that is destroyed afterwards finds depth 0 and does nothing.
void SettingsStore::close() {
    while (batchDepth_ > 0) endBatch();
    if (db_ && !dirty_.empty()) flushDirty();
    closeHandles();
}

void SettingsStore::closeHandles() {
    // The statement goes first, because sqlite3_close refuses a connection that still has one.
    if (insert_) sqlite3_finalize(insert_);
    insert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    batchInTransaction_ = false;
}

SettingsStore::OpenResult SettingsStore::openFile() {
    std::error_code error;
    auto status = std::filesystem::status(path_, error);
    // Something else at this path, such as a folder, counts as damage so that open moves it aside
    // too.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        logf(LogLevel::Error, kTag, "settings: %s is not a file", path_.c_str());
        return OpenResult::Damaged;
    }
    int code =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        logf(LogLevel::Error, kTag, "settings: cannot open %s (%s)", path_.c_str(),
             sqliteMessage(db_, code).c_str());
        // SQLite usually gives a handle even when opening fails, and it must be released, but only
        // after its message was read.
        closeHandles();
        return OpenResult::Damaged;
    }
    // Both settings belong to the connection, not the file, so they are made at each open before
    // any SQL runs.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    OpenResult result = checkAndLoad();
    // A null handle is what makes later writes stay in memory, for a read-only file as well.
    if (result != OpenResult::Ok) closeHandles();
    // Rows read before the damage showed are dropped, while those of a read-only file are kept.
    if (result != OpenResult::ReadOnly && result != OpenResult::Ok) values_.clear();
    return result;
}

// Runs the integrity check, sets up the journal, and reads every row into memory.
SettingsStore::OpenResult SettingsStore::checkAndLoad() {
    auto damaged = [&](const char* what) {
        logf(LogLevel::Error, kTag, "settings: %s is damaged (%s: %s)", path_.c_str(), what,
             sqlite3_errmsg(db_));
        return OpenResult::Damaged;
    };

    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
        return damaged("check");
    // A sound file gives the single row "ok", otherwise the first row names a problem. The text is
    // copied because finalizing frees it.
    std::string verdict;
    if (sqlite3_step(check) == SQLITE_ROW && sqlite3_column_text(check, 0))
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    sqlite3_finalize(check);
    if (verdict != "ok") {
        logf(LogLevel::Error, kTag, "settings: %s fails its integrity check (%s)", path_.c_str(),
             verdict.empty() ? sqlite3_errmsg(db_) : verdict.c_str());
        return OpenResult::Damaged;
    }

    // Checked before the statements below that change the file. A new, empty file has no rows here
    // and passes.
    sqlite3_stmt* schema = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT type, name FROM sqlite_schema", -1, &schema, nullptr) !=
        SQLITE_OK)
        return damaged("schema");
    int step;
    while ((step = sqlite3_step(schema)) == SQLITE_ROW) {
        auto text = [&](int column) {
            const unsigned char* t = sqlite3_column_text(schema, column);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        if (!isOurSchemaObject(text(0), text(1))) {
            logf(LogLevel::Error, kTag, "settings: %s holds an unexpected %s \"%s\"", path_.c_str(),
                 text(0).c_str(), text(1).c_str());
            // Needed on this early return too, or the connection could not be closed.
            sqlite3_finalize(schema);
            return OpenResult::Damaged;
        }
    }
    sqlite3_finalize(schema);
    // The loop also ends on an error; only SQLITE_DONE shows that all objects were seen.
    if (step != SQLITE_DONE) return damaged("schema");

    // SQLite falls back to a read-only connection when the file is write-protected, so a
    // successful open does not prove it can be written.
    const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
    // WAL with synchronous=NORMAL: a committed write survives the process being killed.
    if (!readOnly && (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL")))
        return damaged("journal");
    if (!readOnly && !exec("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value "
                           "INTEGER NOT NULL)"))
        return damaged("table");

    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &select, nullptr) !=
        SQLITE_OK)
        return damaged("table");
    int ignored = 0;
    while ((step = sqlite3_step(select)) == SQLITE_ROW) {
        // SQLite lets a column hold values of other types. The type is asked before the value is
        // read, since reading may convert it.
        if (sqlite3_column_type(select, 0) != SQLITE_TEXT ||
            sqlite3_column_type(select, 1) != SQLITE_INTEGER) {
            ++ignored;
            continue;
        }
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        // Taking the length from SQLite keeps keys with zero bytes whole.
        int bytes = sqlite3_column_bytes(select, 0);
        values_[std::string(key, static_cast<size_t>(bytes))] = sqlite3_column_int64(select, 1);
    }
    sqlite3_finalize(select);
    if (step != SQLITE_DONE) return damaged("rows");
    if (ignored > 0) {
        logf(LogLevel::Warn, kTag, "settings: %d rows of %s are not a key and a number; ignored",
             ignored, path_.c_str());
    }

    if (readOnly) {
        // Moving a sound file aside would lose what it holds: run on its values instead.
        logf(LogLevel::Error, kTag, "settings: %s is read-only; changes are kept in memory only",
             path_.c_str());
        return OpenResult::ReadOnly;
    }
    // One prepared statement serves all writes; the primary key makes it replace an existing row.
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", -1,
                           &insert_, nullptr) != SQLITE_OK)
        return damaged("table");
    return OpenResult::Ok;
}

void SettingsStore::moveAside() {
    // The file must not be open in SQLite while it is renamed.
    closeHandles();
    std::string suffix = brokenSuffix();
    std::filesystem::path target = path_.string() + suffix;
    // A second file moved aside within the same second gets -1, the next -2, up to -999.
    for (int n = 1; std::filesystem::exists(target) && n < 1000; ++n)
        target = path_.string() + suffix + "-" + std::to_string(n);
    std::error_code error;
    std::filesystem::rename(path_, target, error);
    if (error) {
        logf(LogLevel::Error, kTag, "settings: cannot move the damaged %s aside (%s)",
             path_.c_str(), error.message().c_str());
        return;
    }
    // The journal files belong to the damaged file; left behind, they would be read into
    // the fresh one.
    for (const char* journal : {"-wal", "-shm"}) {
        std::filesystem::path from = path_.string() + journal;
        if (std::filesystem::exists(from, error))
            std::filesystem::rename(from, target.string() + journal, error);
    }
    logf(LogLevel::Error, kTag, "settings: moved the damaged file to %s; starting from defaults",
         target.c_str());
}

// Logs nothing itself; callers read sqlite3_errmsg right after a failure.
bool SettingsStore::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SettingsStore::keyAccepted(std::string_view key, const char* action) const {
    if (key.size() <= kMaxKeyBytes) return true;
    // The key is longer than the limit here, so printing that many bytes stays inside the view,
    // which need not end in a zero.
    logf(LogLevel::Error, kTag, "settings: key of %zu bytes refused (%s): %.*s...", key.size(),
         action, int(kMaxKeyBytes), key.data());
    return false;
}

bool SettingsStore::getBool(std::string_view key, bool defaultValue) {
    ++reads_;
    if (!keyAccepted(key, "read")) return defaultValue;
    auto it = values_.find(key);
    // Any number but 0 reads as true.
    return it == values_.end() ? defaultValue : it->second != 0;
}

int SettingsStore::getInt(std::string_view key, int defaultValue) {
    ++reads_;
    if (!keyAccepted(key, "read")) return defaultValue;
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Stored values have 64 bits: 3000000000 comes back as INT_MAX instead of wrapping.
    return static_cast<int>(std::clamp<int64_t>(it->second, INT_MIN, INT_MAX));
}

void SettingsStore::setBool(std::string_view key, bool value) {
    set(key, value ? 1 : 0);
}
void SettingsStore::setInt(std::string_view key, int value) {
    set(key, value);
}

void SettingsStore::set(std::string_view key, int64_t value) {
    ++writes_;
    if (!keyAccepted(key, "write")) return;
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), value).first;
    it->second = value;
    // With no database nothing is marked dirty, since there is no file to catch up with.
    if (!db_) return;
    // Marked before writing, so a failure leaves the key waiting for a retry.
    dirty_.insert(it->first);
    // Outside a batch the flush also takes older failed values along. Inside one the row joins the
    // transaction; if that could not start, the key just stays dirty until the batch ends.
    if (batchDepth_ == 0) {
        flushDirty();
    } else if (batchInTransaction_ && !writeRow(it->first, value)) {
        ++batchFailures_;
    }
}

bool SettingsStore::writeRow(const std::string& key, int64_t value) {
    sqlite3_reset(insert_);
    // SQLITE_STATIC means SQLite does not copy the key, so it must stay alive until the bindings
    // are cleared below.
    sqlite3_bind_text(insert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(insert_, 2, value);
    int code = sqlite3_step(insert_);
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
    if (code == SQLITE_DONE) return true;
    logf(LogLevel::Error, kTag,
         "settings: writing \"%s\" failed (%s); kept in memory, retried "
         "with the next write",
         key.c_str(), sqlite3_errmsg(db_));
    return false;
}

// Writes every value the file has not taken yet in one transaction.
bool SettingsStore::writeDirtyInTransaction() {
    // IMMEDIATE takes the write lock now, so a locked file fails here and not halfway through the
    // rows.
    if (!exec("BEGIN IMMEDIATE")) {
        logf(LogLevel::Error, kTag,
             "settings: cannot start a write (%s); kept in memory, "
             "retried with the next write",
             sqlite3_errmsg(db_));
        return false;
    }
    for (const std::string& key : dirty_) {
        // The lookup cannot miss: dirty keys come from the map, and single entries are not erased
        // from it.
        if (!writeRow(key, values_.find(key)->second)) {
            // Some errors make SQLite roll back by itself; autocommit being on again shows that no
            // transaction is left to end.
            if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
            return false;
        }
    }
    if (!exec("COMMIT")) {
        logf(LogLevel::Error, kTag,
             "settings: committing failed (%s); kept in memory, retried "
             "with the next write",
             sqlite3_errmsg(db_));
        if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
        return false;
    }
    dirty_.clear();
    return true;
}

void SettingsStore::flushDirty() {
    if (!db_ || dirty_.empty()) return;
    // A lone row is its own transaction in SQLite, so it needs no BEGIN and COMMIT.
    if (dirty_.size() == 1) {
        const std::string& key = *dirty_.begin();
        if (writeRow(key, values_.find(key)->second)) dirty_.clear();
        return;
    }
    writeDirtyInTransaction();
}

SettingsStore::Batch SettingsStore::batch() {
    return Batch(this);
}

void SettingsStore::beginBatch() {
    // Only the outermost batch starts a transaction. The depth is counted even without a database,
    // so that begins and ends stay paired.
    if (batchDepth_++ > 0 || !db_) return;
    batchFailures_ = 0;
    batchInTransaction_ = exec("BEGIN IMMEDIATE");
    if (!batchInTransaction_) {
        logf(LogLevel::Error, kTag,
             "settings: cannot start a batch (%s); its values are written "
             "when it ends",
             sqlite3_errmsg(db_));
        return;
    }
    // Values an earlier write failed to store join this transaction.
    for (const std::string& key : dirty_) {
        // A failure is only counted here; the end of the batch decides about the transaction as a
        // whole.
        if (!writeRow(key, values_.find(key)->second)) ++batchFailures_;
    }
}

void SettingsStore::endBatch() {
    // With two nested batches the first end goes from 2 to 1 and returns, and the second reaches 0
    // and commits.
    if (batchDepth_ == 0 || --batchDepth_ > 0 || !db_) return;
    if (!batchInTransaction_) {
        flushDirty();
        return;
    }
    batchInTransaction_ = false;
    // One failed row gives up the whole batch. The dirty set is left alone then, because the
    // rollback also undoes the rows that were written.
    if (batchFailures_ == 0 && exec("COMMIT")) {
        dirty_.clear();
        return;
    }
    logf(LogLevel::Error, kTag,
         "settings: a batch of writes failed (%s); nothing of it was "
         "stored, its values are kept in memory and retried with the next write",
         sqlite3_errmsg(db_));
    if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
}

// The batch lasts as long as this object, and the store must outlive it.
SettingsStore::Batch::Batch(SettingsStore* store) : store_(store) {
    store_->beginBatch();
}
// The source is left with null, so its destructor does not end the batch a second time.
SettingsStore::Batch::Batch(Batch&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)) {}
SettingsStore::Batch::~Batch() {
    if (store_) store_->endBatch();
}

// Unlike the getters, this leaves the read counter alone, gives the full 64-bit value and tells a
// missing key from a stored one.
std::optional<int64_t> SettingsStore::peek(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
