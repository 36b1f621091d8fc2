#pragma once
// Where the program keeps what it writes (the settings store): $XDG_DATA_HOME/playshelf, else
// ~/.local/share/playshelf. The desktop program's --data-dir overrides it.

#include <filesystem>
#include <string>

namespace engine {

std::filesystem::path defaultDataFolder();

// One running copy per data folder: an advisory lock on the file "playshelf.lock" in it, held
// for the lock's lifetime (the system drops it when the process ends, however it ends). A
// second copy on the same folder would otherwise overwrite the first one's progress when it
// quits.
class DataFolderLock {
  public:
    enum class Result { Held, HeldElsewhere, Failed };

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Makes the folder if needed and takes the lock without waiting. `why` says what failed.
    Result take(const std::filesystem::path& folder, std::string& why);

  private:
    int fd_ = -1;
};

}  // namespace engine
