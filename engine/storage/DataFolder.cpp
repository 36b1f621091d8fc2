/*
 * Chooses the folder for the program's data and locks it through a file inside. The open
 * descriptor is the lock: take keeps it, and closing it in the destructor gives the lock up.
 */
#include "engine/storage/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {
namespace {
constexpr const char* kFolderName = "playshelf";

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // The entry's strings live in this buffer, so the folder is copied into a path before
    // returning.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return {};
}
}  // namespace

std::filesystem::path defaultDataFolder() {
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / kFolderName;
    std::filesystem::path home = homeFolder();
    if (home.empty()) return std::filesystem::current_path() / kFolderName;
    return home / ".local" / "share" / kFolderName;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::Result DataFolderLock::take(const std::filesystem::path& folder, std::string& why) {
    std::error_code error;
    // An error is not reported here; if the folder is still missing, the open below fails and
    // gives the reason.
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / "playshelf.lock";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot open " + file.string() + ": " + std::strerror(errno);
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close may change errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::HeldElsewhere;
        why = "cannot lock " + file.string() + ": " + std::strerror(err);
        return Result::Failed;
    }
    // An earlier lock is dropped only once the new one is held. Taking the same folder again gives
    // HeldElsewhere, because the two descriptors conflict.
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    return Result::Held;
}

}  // namespace engine
