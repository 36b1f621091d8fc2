// Start-up of the real program, from exec to its first drawn frame, on a resource root
// (PLAYSHELF_BENCH_RESOURCES, default: the build's own; bench/startup/standin_root.sh makes one
// with the sheets of unbuilt games stood in by copies of the largest ones):
//   - Headless: `playshelf --headless --script` with "frames 1" and "quit", the whole run; the
//     counter peak_rss_MB is the run's peak resident memory.
//   - Window: `playshelf` in a window on the X display of DISPLAY (e.g. under xvfb-run), until
//     the window shows more than eight distinct pixel values (on five rows across it); skipped
//     without a display.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string resourceRoot() {
    const char* root = std::getenv("PLAYSHELF_BENCH_RESOURCES");
    return root && *root ? root : PLAYSHELF_BENCH_RESOURCES;
}

// A data folder and script of the benchmark's own, removed at its end.
struct Workspace {
    Workspace() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "playshelf-startup-XXXXXX").string();
        folder = mkdtemp(pattern.data()) ? pattern : "/tmp";
        script = folder + "/script.txt";
        std::ofstream(script) << "frames 1\nquit\n";
    }
    ~Workspace() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
    std::string script;
};

// Starts the program with `args`, its output thrown away; the child's id.
pid_t launch(const std::vector<std::string>& args) {
    pid_t child = fork();
    if (child != 0) return child;
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(PLAYSHELF_EXE));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(PLAYSHELF_EXE, argv.data());
    _exit(127);
}

void BM_HeadlessFramesOneQuit(benchmark::State& state) {
    Workspace work;
    const std::vector<std::string> args = {"--headless", "--resources", resourceRoot(),
                                           "--data-dir", work.folder,   "--script",
                                           work.script,  "--language",  "en"};
    long peakKb = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        pid_t child = launch(args);
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            return;
        }
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.counters["peak_rss_MB"] = double(peakKb) / 1024;
}
BENCHMARK(BM_HeadlessFramesOneQuit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The top-level window of process `pid` (its _NET_WM_PID), or 0.
Window windowOf(Display* display, pid_t pid) {
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) return 0;
    Window root = DefaultRootWindow(display), parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data) == Success &&
            data && items == 1 && pid_t(*reinterpret_cast<unsigned long*>(data)) == pid)
            found = children[i];
        if (data) XFree(data);
    }
    if (children) XFree(children);
    return found;
}

// True once the mapped window shows more than eight distinct pixel values, read on five rows
// across it (a few reads of one row each, so the polling takes little from the program).
bool drawn(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
        attributes.width <= 0 || attributes.height <= 0)
        return false;
    std::set<unsigned long> values;
    for (int row = 1; row <= 5 && values.size() <= 8; ++row) {
        XImage* image = XGetImage(display, window, 0, attributes.height * row / 6,
                                  unsigned(attributes.width), 1, AllPlanes, ZPixmap);
        if (!image) return false;
        for (int x = 0; x < image->width; ++x) values.insert(XGetPixel(image, x, 0));
        XDestroyImage(image);
    }
    return values.size() > 8;
}

int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;  // a window that goes while it is read is simply not drawn yet
}

void BM_WindowFirstDrawnFrame(benchmark::State& state) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("no X display (run under xvfb-run)");
        return;
    }
    XSetErrorHandler(ignoreXErrors);
    Workspace work;
    const std::vector<std::string> args = {"--resources", resourceRoot(), "--data-dir",
                                           work.folder,   "--language",   "en"};
    for (auto _ : state) {
        const auto start = Clock::now();
        pid_t child = launch(args);
        bool shown = false;
        Window window = 0;
        while (!shown && Clock::now() - start < std::chrono::seconds(10)) {
            if (!window) window = windowOf(display, child);
            shown = window && drawn(display, window);
            if (!shown) usleep(1000);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        if (!shown) {
            state.SkipWithError("the window showed no picture within 10 s");
            break;
        }
    }
    XCloseDisplay(display);
}
BENCHMARK(BM_WindowFirstDrawnFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
