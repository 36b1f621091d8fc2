#pragma once
// Finds resource files by name: each name is tried in every search folder in order, then at
// the resource root; the first regular file that exists wins. Results are cached per name.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileLocator {
  public:
    // Whole-file reads above this size are refused, so a damaged or hostile file cannot
    // exhaust memory.
    static constexpr size_t kMaxFileSize = 64u * 1024u * 1024u;

    // The locator installed by the running engine.
    static FileLocator& instance();
    // The installed instance, or null.
    static FileLocator* installed();
    static void install(FileLocator* locator);
    // Uninstalls `locator` if it is the one installed.
    static void uninstall(FileLocator* locator);

    explicit FileLocator(std::string root = ".");

    void setRoot(std::string root);
    const std::string& root() const { return root_; }
    // Folders relative to the root, tried in order before the root itself.
    void setSearchFolders(std::vector<std::string> folders);
    const std::vector<std::string>& searchFolders() const { return folders_; }

    // Full path of the file the name resolves to, or "" (with one log line per name) when it
    // is found nowhere or the name is refused (absolute, or with a ".." component).
    std::string fullPath(std::string_view name);
    // Like fullPath but silent: for optional files.
    bool exists(std::string_view name);

    // Reads the whole resolved file; false (with a log line) when missing, too large or
    // unreadable.
    bool readFile(std::string_view name, std::string& out);
    // The file's bytes as text, or "" when it cannot be read.
    std::string readText(std::string_view name);

    // Reads a file by path (no lookup), with the same size bound.
    static bool readPath(const std::string& path, std::string& out);
    // The same without logging: `why` says what failed. Safe on any thread.
    static bool readPathQuietly(const std::string& path, std::string& out, std::string& why);

  private:
    // "" when not found; never logs.
    const std::string& resolve(std::string_view name);

    std::string root_;
    std::vector<std::string> folders_;
    std::map<std::string, std::string, std::less<>> cache_;
};

// True when a resource name may be looked up: relative and without a ".." component.
bool isSafeResourceName(std::string_view name);

}  // namespace engine
