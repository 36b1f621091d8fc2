#pragma once
// Where the program keeps what it writes (the settings store): $XDG_DATA_HOME/playshelf, else
// ~/.local/share/playshelf. The desktop program's --data-dir overrides it.

#include <filesystem>

namespace engine {

std::filesystem::path defaultDataFolder();

}  // namespace engine
