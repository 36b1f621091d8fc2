#pragma once
// Where the app begins. The program makes one launcher when it starts and calls it when the
// app has started, when it goes to the background and when it comes back; quitting runs the
// background steps first, so nothing is lost.
//
// The start steps fix the frame interval, the design resolution and the short-screen flag,
// the language and the order in which resource files are looked up, then load the model and
// run the game list as the first screen.

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "shell/GameModel.h"

namespace shell {

inline constexpr engine::Size kDesignSize{1000, 2000};
inline constexpr engine::Size kShortDesignSize{1200, 2000};

// A screen whose height is less than 2.03 times its width, the ratio taken in single
// precision as the layouts were measured with.
bool isShortScreen(engine::Size framePixels);

struct LanguageChoice {
    LanguageCode code;
    std::string folder;  // "zh-Hans.lproj" or "en.lproj"
};
// Chinese for a language tag that starts with "zh" ("zh", "zh-Hans", "zh_CN.UTF-8"), English
// for every other.
LanguageChoice chooseLanguage(std::string_view deviceLanguage);

// The sub-folders every resource name is tried in, in order, before the resource root.
std::vector<std::string> resourceFolders(const std::string& languageFolder);

class AppLauncher {
  public:
    // `deviceLanguage` is the language tag the platform reports for the device.
    explicit AppLauncher(std::string deviceLanguage);
    // Shuts the audio player down.
    ~AppLauncher();
    AppLauncher(const AppLauncher&) = delete;
    AppLauncher& operator=(const AppLauncher&) = delete;

    // The window surface the app asks for: 8 bits per channel, 24-bit depth, 8-bit stencil
    // and no multisampling. The desktop renderer draws 2D only, so this is a record.
    struct SurfaceAttributes {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, samples = 0;
    };
    static SurfaceAttributes surfaceAttributes() { return {}; }

    // The start steps; true when the game list runs.
    bool applicationDidFinishLaunching();
    // Stops the frame loop, pauses every sound, then saves the model.
    void applicationDidEnterBackground();
    // Starts the frame loop again and resumes the paused sounds; nothing is read back.
    void applicationWillEnterForeground();

  private:
    std::string deviceLanguage_;
};

}  // namespace shell
