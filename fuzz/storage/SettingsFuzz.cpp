// Opens arbitrary bytes as "settings.db": the store must move a bad file aside or use a good
// one, and never crash or hang, whatever the file holds. Random bytes seldom get past SQLite's
// header check, so an input whose first byte is odd is read instead as patches (offset, byte)
// to a valid store file, which reaches the damaged-page and odd-row paths.

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

fs::path makeFolder(const char* name) {
    // A memory file system where there is one: the store syncs its file, which is slow on disk.
    std::error_code error;
    fs::path base =
        fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / name).string();
    return fs::path(mkdtemp(pattern.data()));
}

// Never destroyed, so that the clean-up at exit can still read it.
const fs::path& folder() {
    static const fs::path* path = [] {
        auto* made = new fs::path(makeFolder("playshelf-fuzz-XXXXXX"));
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(folder(), ignored);
        });
        return made;
    }();
    return *path;
}

// A store file as the program writes it, with a few dozen keys, some at the limits of the
// values the model reads (patches then push them past).
const std::vector<char>& validFile() {
    static const std::vector<char> bytes = [] {
        fs::path dir = makeFolder("playshelf-fuzz-seed-XXXXXX");
        {
            engine::SettingsStore store(dir);
            auto batch = store.batch();
            for (int i = 0; i < 60; ++i) store.setInt("key" + std::to_string(i), i * 37 - 500);
            store.setInt("top", INT32_MAX);
            store.setInt("bottom", INT32_MIN);
        }
        std::ifstream in(dir / "settings.db", std::ios::binary);
        std::vector<char> out((std::istreambuf_iterator<char>(in)), {});
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        return out;
    }();
    return bytes;
}

std::vector<char> fileFor(const uint8_t* data, size_t size) {
    if (size == 0 || (data[0] & 1) == 0) return std::vector<char>(data, data + size);
    std::vector<char> file = validFile();
    if (file.empty()) return file;
    for (size_t i = 1; i + 3 <= size; i += 3) {
        size_t offset = (size_t(data[i]) | size_t(data[i + 1]) << 8) % file.size();
        file[offset] = static_cast<char>(data[i + 2]);
    }
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::setLogToStderr(false);
    engine::resetLog();
    const std::vector<char> file = fileFor(data, size);
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder(), ignored))
        fs::remove_all(entry, ignored);
    {
        std::ofstream out(folder() / "settings.db", std::ios::binary);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
    }
    engine::SettingsStore store(folder());
    for (int i = 0; i < 60; i += 7) store.getInt("key" + std::to_string(i), 1);
    store.getInt("top", 0);
    store.getInt("bottom", 0);
    store.getBool("sound", true);
    store.setInt("fuzzKey", 7);
    {
        auto batch = store.batch();
        store.setInt("key3", 8);
        store.setBool("sound", false);
    }
    return 0;
}
