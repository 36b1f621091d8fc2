#pragma once
// The application object: what the program runs. The program makes one for the whole
// process and calls it before the window is made, when the app has started, when it goes to
// the background and when it comes back; quitting (window closed, Ctrl+C, SIGTERM, a
// script's `quit`) goes to the background first, so whatever the app saves there is kept.
//
// The platform side of those moments, for the app to call: the device language, the render
// window and the frame-rate statistics display.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The window surface an app asks for. The software renderer needs none of it; it is kept so
// the app's request is honoured where it can be and visible in a log line.
struct SurfaceFormat {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int samples = 0;  // no multisampling
};

class Application {
  public:
    virtual ~Application() = default;

    // Before the window is made: the app may ask for a surface format.
    virtual void prepareSurface(SurfaceFormat& format) { (void)format; }
    // The app has started: the engine, the window (or the offscreen frame) and every
    // service are there. False ends the run.
    virtual bool started() = 0;
    // Minimised, or quitting. The app stops the frame loop, pauses its sounds and saves.
    virtual void enteredBackground() = 0;
    // Restored. The app starts the frame loop again and resumes its sounds.
    virtual void willEnterForeground() = 0;
    // While running, when one screen has replaced another and every few seconds: the app
    // saves what it would save in the background, if anything changed, so that progress
    // outlives a process that is killed. It must stay quick (a few milliseconds).
    virtual void saveProgress() {}
};

using ApplicationFactory = std::unique_ptr<Application> (*)();

// --- The device language --------------------------------------------------------------
// The language the device reports: --language, else the environment (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG, the first one set); "" when nothing says.
const std::string& deviceLanguage();
void setDeviceLanguage(std::string language);
// Whether a language tag is Chinese, in any variant ("zh", "zh_CN.UTF-8", "zh-Hant").
bool isChineseLanguage(std::string_view language);
bool isDeviceLanguageChinese();
// The language the environment names, from LANGUAGE (its first entry), LC_ALL,
// LC_MESSAGES and LANG in that order; "C" and "POSIX" say nothing.
std::string languageFromEnvironment();

// --- The render window ----------------------------------------------------------------
// The program makes the window (or a headless run's offscreen frame) before the app starts,
// so an app that asks finds one. A bare engine test has none; asking for one there only
// records the title.
bool hasRenderWindow();
const std::string& renderWindowTitle();
void createRenderWindow(std::string_view title);
// The program's side: the window it made (or that it has none, at the end of the run).
void setRenderWindow(bool exists, std::string_view title);

// The frame-rate statistics display: accepted and kept; the program shows none.
void setFrameStatsShown(bool shown);
bool frameStatsShown();

}  // namespace engine
