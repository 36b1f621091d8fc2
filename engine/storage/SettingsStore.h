#pragma once
// The persistent key-value settings: integers and bools by key, kept in an SQLite file
// "settings.db" in the data folder. Every row is read into memory when the store opens; every
// set is written to the file at once (it lasts from that moment), and a batch makes many sets
// one transaction, all or nothing. A file that cannot be opened or fails its check is moved
// aside, never deleted, and the run starts from the defaults.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
  public:
    static constexpr size_t kMaxKeyBytes = 64;
    static constexpr std::string_view kFileName = "settings.db";

    // The instance installed by the running engine.
    static SettingsStore& instance();
    static void install(SettingsStore* store);
    // Uninstalls `store` if it is the one installed.
    static void uninstall(SettingsStore* store);

    // A store in memory only, until `open` is called.
    SettingsStore();
    explicit SettingsStore(const std::filesystem::path& dataFolder);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens (creating it when needed) "settings.db" in `dataFolder` and reads every row. Returns
    // false when the run has to go on in memory only (the reason is logged).
    bool open(const std::filesystem::path& dataFolder);
    // Closes the file; the values stay in memory.
    void close();
    bool isPersistent() const { return db_ != nullptr; }
    const std::filesystem::path& filePath() const { return path_; }

    // An absent key gives the default, silently. A bool is any non-zero value.
    bool getBool(std::string_view key, bool defaultValue);
    int getInt(std::string_view key, int defaultValue);
    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, int value);

    // While a batch lives, every set joins one transaction, committed when the outermost batch
    // ends. Batches nest.
    class Batch {
      public:
        Batch(Batch&& other) noexcept;
        Batch& operator=(Batch&&) = delete;
        ~Batch();

      private:
        friend class SettingsStore;
        explicit Batch(SettingsStore* store);
        SettingsStore* store_;
    };
    [[nodiscard]] Batch batch();

    // For tests: the stored value without counting a read; counters of get and set calls; the
    // number of values held in memory that the file has not taken yet.
    std::optional<int64_t> peek(std::string_view key) const;
    size_t size() const { return values_.size(); }
    uint64_t readCount() const { return reads_; }
    uint64_t writeCount() const { return writes_; }
    void resetCounters() { reads_ = writes_ = 0; }
    size_t pendingWrites() const { return dirty_.size(); }

  private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Values = std::unordered_map<std::string, int64_t, Hash, std::equal_to<>>;

    enum class OpenResult { Ok, ReadOnly, Damaged };
    OpenResult openFile();
    OpenResult checkAndLoad();
    void moveAside();
    void closeHandles();

    bool keyAccepted(std::string_view key, const char* action) const;
    void set(std::string_view key, int64_t value);
    bool writeRow(const std::string& key, int64_t value);
    bool exec(const char* sql);
    bool writeDirtyInTransaction();
    void flushDirty();
    void beginBatch();
    void endBatch();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    Values values_;
    std::unordered_set<std::string, Hash, std::equal_to<>> dirty_;
    int batchDepth_ = 0;
    bool batchInTransaction_ = false;
    int batchFailures_ = 0;
    uint64_t reads_ = 0;
    uint64_t writes_ = 0;
};

}  // namespace engine
