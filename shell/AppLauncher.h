#pragma once
// Where the app begins: the application object the program runs. The program makes one when
// it starts and calls it before the window is made, when the app has started, when it goes to
// the background and when it comes back; quitting runs the background steps first, so
// nothing is lost.
//
// The start steps fix the frame interval, the design resolution and the short-screen flag,
// the language and the order in which resource files are looked up, then load the model and
// run the game list as the first screen.

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/desktop/Application.h"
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
LanguageChoice chooseLanguage(bool deviceIsChinese);

// The sub-folders every resource name is tried in, in order, before the resource root.
std::vector<std::string> resourceFolders(const std::string& languageFolder);

// The files of the resource root the launcher cannot start without: both string tables, the
// game list's sheet, pictures and fonts, and the shared pause overlay's sheet. A root lacking
// one is not a resource root (a wrong --resources, say).
std::vector<std::string> startUpResources();

class AppLauncher : public engine::Application {
  public:
    AppLauncher();
    // Shuts the audio player down.
    ~AppLauncher() override;

    // 8 bits per channel, a 24-bit depth and an 8-bit stencil buffer, no multisampling.
    void prepareSurface(engine::SurfaceFormat& format) override;
    // The start steps; true when the game list runs.
    bool started() override;
    // Stops the frame loop, pauses every sound, then saves the model.
    void enteredBackground() override;
    // Starts the frame loop again and resumes the paused sounds; nothing is read back.
    void willEnterForeground() override;
    // Saves the model when a saved value changed since the last save. Screens are not told
    // (a count-up in progress goes on as it is; the background save settles it).
    void saveProgress() override;
};

}  // namespace shell
