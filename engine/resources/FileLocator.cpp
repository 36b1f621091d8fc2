/*
 * Maps resource names to files on disk and reads them whole. A lookup checks the name, tries the
 * candidate paths and remembers the outcome, a miss included; path queries, existence checks and
 * reads by name share that cache, which is emptied when the root or the folders change. Reading
 * then works on a plain path, with logging kept in a thin layer over a silent routine. One
 * process-wide pointer, held without ownership, says which locator is in force.
 */
#include "engine/resources/FileLocator.h"

#include <sys/stat.h>

#include <cstdio>

#include "engine/base/Log.h"

namespace engine {
namespace {

FileLocator* current = nullptr;

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An empty or "." folder adds nothing, so root "." with folder "ui" and name "a.png" gives
// "ui/a.png".
std::string joinPath(const std::string& folder, std::string_view name) {
    if (folder.empty() || folder == ".") return std::string(name);
    std::string path = folder;
    if (path.back() != '/') path += '/';
    path += name;
    return path;
}

}  // namespace

bool isSafeResourceName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    // System calls stop at a NUL, so a name holding one would reach a different path from the one
    // checked here.
    if (name.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // Components are compared whole, with either slash as separator: "a/../b" is refused while
    // "a..b" passes.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

FileLocator& FileLocator::instance() {
    if (!current) {
        // A tool or a unit test of one class may read files with no engine running.
        static FileLocator fallback;
        logOnce(LogLevel::Warn, "engine", "file-locator-fallback",
                "file locator used with no engine running; resources are read from the "
                "current folder");
        return fallback;
    }
    return *current;
}

FileLocator* FileLocator::installed() {
    return current;
}

void FileLocator::install(FileLocator* locator) {
    current = locator;
}

// The comparison lets an older locator be taken down after a newer one was installed, without
// removing the newer.
void FileLocator::uninstall(FileLocator* locator) {
    if (current == locator) current = nullptr;
}

FileLocator::FileLocator(std::string root) : root_(std::move(root)) {}

void FileLocator::setRoot(std::string root) {
    root_ = std::move(root);
    cache_.clear();
}

void FileLocator::setSearchFolders(std::vector<std::string> folders) {
    folders_ = std::move(folders);
    cache_.clear();
}

const std::string& FileLocator::resolve(std::string_view name) {
    auto it = cache_.find(name);
    // An empty string is a remembered miss, so a file created later stays unseen until the root or
    // the folders are set again.
    if (it != cache_.end()) return it->second;
    std::string found;
    if (isSafeResourceName(name)) {
        for (const std::string& folder : folders_) {
            std::string path = joinPath(root_, joinPath(folder, name));
            if (isRegularFile(path)) {
                found = std::move(path);
                break;
            }
        }
        if (found.empty()) {
            std::string path = joinPath(root_, name);
            if (isRegularFile(path)) found = std::move(path);
        }
    }
    // std::map keeps its entries in place, so the returned reference holds until the cache is
    // cleared.
    return cache_.emplace(std::string(name), std::move(found)).first->second;
}

std::string FileLocator::fullPath(std::string_view name) {
    const std::string& path = resolve(name);
    if (path.empty()) {
        std::string key = "resource:" + std::string(name);
        // Both kinds of miss are cached as an empty path, so the name is checked again to choose
        // the message.
        if (!isSafeResourceName(name)) {
            logOnce(LogLevel::Warn, "engine", key,
                    "refused resource name \"" + std::string(name) +
                        "\": names must be relative and without \"..\"");
        } else {
            logOnce(LogLevel::Warn, "engine", key,
                    "resource not found: \"" + std::string(name) + "\"");
        }
    }
    return path;
}

bool FileLocator::exists(std::string_view name) {
    return !resolve(name).empty();
}

bool FileLocator::readPathQuietly(const std::string& path, std::string& out, std::string& why) {
    out.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "cannot read \"" + path + "\"";
        return false;
    }
    if (static_cast<uint64_t>(st.st_size) > kMaxFileSize) {
        why = "refused \"" + path + "\": " + std::to_string(st.st_size) + " bytes is above the " +
              std::to_string(kMaxFileSize) + "-byte limit";
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        why = "cannot open \"" + path + "\"";
        return false;
    }
    // One byte more than stat said is tried, so a file that grew meanwhile is still bounded.
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = std::fread(out.data(), 1, out.size(), file);
    char extra;
    bool more = std::fread(&extra, 1, 1, file) == 1;
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    // A short count means the file shrank, an extra byte that it grew. An empty file passes, as
    // both sizes are 0 and no extra byte comes.
    if (failed || got != out.size() || more) {
        why = "\"" + path + "\" changed or failed while being read";
        out.clear();
        return false;
    }
    return true;
}

bool FileLocator::readPath(const std::string& path, std::string& out) {
    std::string why;
    if (readPathQuietly(path, out, why)) return true;
    log(LogLevel::Warn, "engine", why);
    return false;
}

bool FileLocator::readFile(std::string_view name, std::string& out) {
    out.clear();
    std::string path = fullPath(name);
    if (path.empty()) return false;
    return readPath(path, out);
}

// A missing file and an empty one both give an empty string; readFile tells them apart.
std::string FileLocator::readText(std::string_view name) {
    std::string text;
    readFile(name, text);
    return text;
}

}  // namespace engine
