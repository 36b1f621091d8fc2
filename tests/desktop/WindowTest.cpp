// The window side: SDL events as the program's touches and lifecycle (no display needed),
// and the program itself in a window under Xvfb.

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "app/NodeKindLayout.h"
#include "engine/desktop/EventTranslator.h"
#include "engine/render/PngFile.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/Dump.h"
#include "tests/support/ProgramRun.h"

namespace engine {
namespace {

// What the translator tells the program, as text.
struct Heard {
    std::vector<std::string> lines;
    WindowEvents events() {
        WindowEvents e;
        e.touch = [this](const TouchEvent& t) {
            const char* names[] = {"began", "moved", "ended", "cancelled"};
            const TouchPoint& p = t.points.at(0);
            lines.push_back(std::string(names[int(t.phase)]) + " " + std::to_string(p.id) + " " +
                            std::to_string(int(std::lround(p.location.x))) + "," +
                            std::to_string(int(std::lround(p.location.y))));
        };
        e.background = [this] { lines.push_back("background"); };
        e.foreground = [this] { lines.push_back("foreground"); };
        e.quit = [this] { lines.push_back("quit"); };
        e.focusLost = [this] { lines.push_back("focus lost"); };
        e.rewardKey = [this] { lines.push_back("reward"); };
        e.text = [this](std::string t) { lines.push_back("text " + t); };
        e.key = [this](EditKey k) { lines.push_back(k == EditKey::Enter ? "enter" : "backspace"); };
        return e;
    }
};

SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}
SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event finger(Uint32 type, int64_t id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = SDL_FingerID(id);
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}
SDL_Event key(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

TEST(EventTranslator, MouseAndFingersBecomeTouchesInDesignUnits) {
    // A 500 x 1000 window over a 1000-unit-wide design: two units a pixel, y up.
    const ViewMapping map{{500, 1000}, {500, 1000}, {1000, 2000}};
    EventTranslator in;
    Heard heard;
    const WindowEvents events = heard.events();
    auto feed = [&](const SDL_Event& e, Vec2 mouseAt = {}) {
        in.handle(e, map, 1.0f, mouseAt, events);
    };
    feed(mouse(SDL_MOUSEMOTION, 10, 10));  // not held: nothing
    feed(mouse(SDL_MOUSEBUTTONDOWN, 250, 500));
    feed(mouse(SDL_MOUSEMOTION, 260, 490));
    feed(mouse(SDL_MOUSEBUTTONUP, 270, 480));
    feed(mouse(SDL_MOUSEBUTTONDOWN, 0, 1000));
    feed(window(SDL_WINDOWEVENT_LEAVE), {-5, 1000});            // leaving while held cancels
    feed(mouse(SDL_MOUSEBUTTONUP, -5, 1000));                   // and its end is not heard
    feed(mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID));  // made from a finger
    feed(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    feed(finger(SDL_FINGERDOWN, 78, 0.0f, 1.0f));
    feed(finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
    feed(finger(SDL_FINGERUP, 78, 0.0f, 1.0f));
    feed(window(SDL_WINDOWEVENT_FOCUS_LOST));
    feed(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));  // dropped with the focus
    EXPECT_EQ(heard.lines, (std::vector<std::string>{
                               "began 0 500,1000", "moved 0 520,1020", "ended 0 540,1040",
                               "began 0 0,0", "cancelled 0 -10,0", "began 1 500,1500",
                               "began 2 0,0", "moved 1 500,1000", "ended 2 0,0", "focus lost"}));
}

TEST(EventTranslator, MinimisingIsTheBackgroundAndKeysReachTheProgram) {
    const ViewMapping map{{500, 1000}, {1000, 1000}, {1000, 2000}};  // letterboxed
    EventTranslator in;
    Heard heard;
    const WindowEvents events = heard.events();
    auto feed = [&](const SDL_Event& e) { in.handle(e, map, 1.0f, {}, events); };
    EXPECT_TRUE(in.takeWholeNeeded());
    EXPECT_FALSE(in.takeWholeNeeded());
    feed(mouse(SDL_MOUSEBUTTONDOWN, 500, 500));  // the middle of the letterboxed frame
    feed(window(SDL_WINDOWEVENT_MINIMIZED));
    feed(window(SDL_WINDOWEVENT_MINIMIZED));  // once
    EXPECT_TRUE(in.isMinimised());
    feed(mouse(SDL_MOUSEBUTTONUP, 500, 500));  // the background ended that touch
    feed(window(SDL_WINDOWEVENT_RESTORED));
    feed(window(SDL_WINDOWEVENT_SHOWN));  // already back
    EXPECT_TRUE(in.takeWholeNeeded());
    feed(window(SDL_WINDOWEVENT_EXPOSED));
    EXPECT_TRUE(in.takeWholeNeeded());
    feed(key(SDLK_r));
    feed(key(SDLK_BACKSPACE));
    feed(key(SDLK_RETURN));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "7");
    feed(text);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    feed(quit);
    EXPECT_EQ(heard.lines,
              (std::vector<std::string>{"began 0 500,1000", "background", "foreground", "reward",
                                        "backspace", "enter", "text 7", "quit"}));
}

// --- The program in a window ---------------------------------------------------------------

bool haveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}
const char* kXvfb = "xvfb-run -a -s '-screen 0 1280x1024x24'";
// Under the leak checker, what D-Bus keeps for SDL's window is not the program's leak.
const std::string kWindowEnv = "LSAN_OPTIONS=suppressions=" +
                               testsupport::quote(PLAYSHELF_SOURCE_DIR "/tests/desktop/lsan.supp");

TEST(Window, TheProgramOpensAWindowRunsFramesAndQuits) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    testsupport::TempFolder f("window");
    testsupport::writeFile(f / "script.txt", "frames 20\nscreenshot shot.png\nquit\n");
    auto r = testsupport::run(testsupport::builtProgram(), "--data-dir data --script script.txt",
                              f.path(), kWindowEnv, kXvfb);
    ASSERT_EQ(r.status, 0) << r.err;
    // The default window: 90 % of the 1024-pixel screen at 9 : 19.5.
    Strong<Image> shot = readPng((f / "shot.png").string());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->height(), 921);
    EXPECT_EQ(shot->width(), 425);
}

// A frame taller than the 1024-pixel display opens a window that fits it, same proportions.
TEST(Window, AFrameTallerThanTheDisplayOpensAWindowThatFits) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    testsupport::TempFolder f("window-fit");
    testsupport::writeFile(f / "script.txt", "frames 5\nscreenshot shot.png\nquit\n");
    auto r = testsupport::run(testsupport::builtProgram(),
                              "--frame 1080x2340 --data-dir data --script script.txt", f.path(),
                              kWindowEnv, kXvfb);
    ASSERT_EQ(r.status, 0) << r.err;
    Strong<Image> shot = readPng((f / "shot.png").string());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->height(), 1024);
    EXPECT_EQ(shot->width(), 472);
}

TEST(Window, AScriptedTapInAWindowIsSavedWhenSigtermQuits) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    testsupport::TempFolder f("window-signal");
    // The script taps the counter, then the run goes on by hand until SIGTERM.
    testsupport::writeFile(f / "script.txt",
                           "frames 5\ntapnode name=count\nframes 2\ndump dump.json\n");
    const std::string inner = testsupport::quote(NODEKINDS_EXE) +
                              " --frame 460x1020 --data-dir data --script script.txt & echo $! > "
                              "pid; wait $!";
    int status = -1;
    std::thread program([&] {
        status =
            testsupport::run("sh", "-c " + testsupport::quote(inner), f.path(), kWindowEnv, kXvfb)
                .status;
    });
    // Wait (bounded) for the script to end, then stop the program as a user would.
    pid_t pid = 0;
    for (int i = 0; i < 400 && pid == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (std::filesystem::exists(f / "dump.json") && std::filesystem::exists(f / "pid"))
            pid = std::atoi(testsupport::readFile(f / "pid").c_str());
    }
    if (pid > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(pid, SIGTERM);
    }
    program.join();
    ASSERT_GT(pid, 0) << testsupport::readFile(f / "stderr.txt");
    EXPECT_EQ(status, 0) << testsupport::readFile(f / "stderr.txt");
    const testsupport::json d = testsupport::readDump(f / "dump.json");
    EXPECT_EQ(d["visible"], testsupport::json::array({1000, 2218}));  // ceil(1020 / 0.46)
    // The scripted tap counted, and SIGTERM took the app to the background, which saved it.
    SettingsStore store(f / "data");
    EXPECT_EQ(store.getInt(nodekinds::kTapsKey, -1), 1);
}

TEST(Window, MouseClicksReachButtonsAlsoInAResizedWindow) {
    if (!haveXvfb() || std::system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or xdotool is not installed (scripts/setup installs both)";
    testsupport::TempFolder f("window-mouse");
    // The Count button sits at design (800, 380); in the default 425 x 921 window (0.425
    // pixels a unit) that is pixel (340, 760). Widened to 800, the frame is centred 187
    // pixels in. The last click lands on no button. Then SIGTERM: the app saves its count.
    const std::string inner = testsupport::quote(NODEKINDS_EXE) +
                              " --data-dir data & pid=$!; "
                              "w=$(xdotool search --sync --pid $pid | head -1); "
                              "xdotool sleep 0.5 mousemove --window $w 340 760 click 1 "
                              "sleep 0.2 mousemove --window $w 340 760 click 1 sleep 0.2 "
                              "windowsize --sync $w 800 921 sleep 0.5 "
                              "mousemove --window $w 527 760 click 1 sleep 0.2 "
                              "mousemove --window $w 60 760 click 1 sleep 0.5; "
                              "kill -TERM $pid; wait $pid";
    auto r = testsupport::run("sh", "-c " + testsupport::quote(inner), f.path(), kWindowEnv, kXvfb);
    ASSERT_EQ(r.status, 0) << r.err;
    SettingsStore store(f / "data");
    EXPECT_EQ(store.getInt(nodekinds::kTapsKey, -1), 3) << r.err;
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The pixels of an X screen as Xvfb keeps them in its -fbdir file (XWD, 32 bits a pixel,
// least significant byte first: blue, green, red, unused); empty when it cannot be read.
struct ScreenPixels {
    int width = 0, height = 0, stride = 0;
    std::string bytes;
    size_t start = 0;
    // Red, green and blue of pixel (x, y), as 0xRRGGBB.
    uint32_t rgb(int x, int y) const {
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + start +
                        size_t(y) * size_t(stride) + size_t(x) * 4;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
};

ScreenPixels readXwd(const std::filesystem::path& file) {
    ScreenPixels s;
    s.bytes = testsupport::readFile(file);
    auto word = [&](int i) {
        const auto* p = reinterpret_cast<const uint8_t*>(s.bytes.data()) + i * 4;
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    };
    if (s.bytes.size() < 100 || word(11) != 32) return {};
    s.width = int(word(4)), s.height = int(word(5)), s.stride = int(word(12));
    s.start = size_t(word(0)) + size_t(word(19)) * 12;  // the header, then the colour map
    if (s.bytes.size() < s.start + size_t(s.stride) * size_t(s.height)) return {};
    return s;
}

// What the window shows is the frame the renderer drew: after the node-kind program's fade
// the still screen, in a 498 x 1080 window at the centre of a 700 x 1200 X screen, is pixel
// for pixel the screenshot the script took of it (the frames reach the window through the
// program's own copy, and a still window sleeps with that picture up).
TEST(Window, TheWindowShowsPixelForPixelTheFrameTheRendererDrew) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    testsupport::TempFolder f("window-pixels");
    std::filesystem::create_directories(f / "fb");
    testsupport::writeFile(f / "script.txt",
                           "frames 2\ntapnode name=fade\nframes 60\nscreenshot shot.png\n");
    const std::string inner = testsupport::quote(NODEKINDS_EXE) +
                              " --frame 498x1080 --data-dir data --script script.txt & echo $! > "
                              "pid; wait $!";
    const std::string xvfb =
        "xvfb-run -a -s " +
        testsupport::quote("-screen 0 700x1200x24 -fbdir " + (f / "fb").string());
    int status = -1;
    std::thread program([&] {
        status =
            testsupport::run("sh", "-c " + testsupport::quote(inner), f.path(), kWindowEnv, xvfb)
                .status;
    });
    pid_t pid = 0;
    for (int i = 0; i < 400 && pid == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (std::filesystem::exists(f / "shot.png") && std::filesystem::exists(f / "pid"))
            pid = std::atoi(testsupport::readFile(f / "pid").c_str());
    }
    ScreenPixels screen;
    if (pid > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        screen = readXwd(f / "fb" / "Xvfb_screen0");
        kill(pid, SIGTERM);
    }
    program.join();
    ASSERT_GT(pid, 0) << testsupport::readFile(f / "stderr.txt");
    EXPECT_EQ(status, 0) << testsupport::readFile(f / "stderr.txt");
    ASSERT_EQ(screen.width, 700);
    ASSERT_EQ(screen.height, 1200);
    Strong<Image> shot = readPng((f / "shot.png").string());
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 498);
    ASSERT_EQ(shot->height(), 1080);
    const int left = (700 - 498) / 2, top = (1200 - 1080) / 2;  // the window, centred
    int differing = 0;
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 498; ++x) {
            const uint8_t* p = shot->pixels().data() + (size_t(y) * 498 + size_t(x)) * 4;
            const uint32_t want = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            if (screen.rgb(left + x, top + y) != want && differing++ == 0)
                ADD_FAILURE() << "first difference at " << x << ", " << y;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(screen.rgb(left - 1, top), 0u) << "outside the window";
}

}  // namespace
}  // namespace engine
