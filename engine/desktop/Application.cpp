/*
 * Keeps the device language, window presence, window title and statistics flag in one process-wide
 * static that the free functions read and write. The stored language stays empty until
 * setDeviceLanguage is called; languageFromEnvironment only computes a value and stores nothing.
 */
#include "engine/desktop/Application.h"

#include <cstdlib>

namespace engine {

namespace {
struct PlatformState {
    std::string language;
    bool hasWindow = false;
    std::string title;
    bool statsShown = false;
};
PlatformState& state() {
    static PlatformState s;
    return s;
}
}  // namespace

const std::string& deviceLanguage() {
    return state().language;
}
void setDeviceLanguage(std::string language) {
    state().language = std::move(language);
}

bool isChineseLanguage(std::string_view language) {
    return language.size() >= 2 && (language[0] == 'z' || language[0] == 'Z') &&
           (language[1] == 'h' || language[1] == 'H');
}

bool isDeviceLanguageChinese() {
    return isChineseLanguage(deviceLanguage());
}

std::string languageFromEnvironment() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string_view v(value);
        // "zh_CN:en" becomes "zh_CN"; ":en" becomes empty and falls through to the next variable.
        if (std::string_view(name) == "LANGUAGE") v = v.substr(0, v.find(':'));  // a list
        if (v.empty() || v == "C" || v == "POSIX" || v.starts_with("C.")) continue;
        return std::string(v);
    }
    return {};
}

bool hasRenderWindow() {
    return state().hasWindow;
}
const std::string& renderWindowTitle() {
    return state().title;
}

void createRenderWindow(std::string_view title) {
    // An existing window keeps its title. Otherwise only the title is stored, and hasRenderWindow
    // stays false until setRenderWindow says so.
    if (state().hasWindow) return;
    state().title = std::string(title);
}

void setRenderWindow(bool exists, std::string_view title) {
    state().hasWindow = exists;
    state().title = std::string(title);
}

void setFrameStatsShown(bool shown) {
    state().statsShown = shown;
}
bool frameStatsShown() {
    return state().statsShown;
}

}  // namespace engine
