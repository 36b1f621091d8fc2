/*
 * Runs a headless Engine over a temporary data folder, with the log captured for the whole run.
 * Frames pass only when asked for: step, advance and the touch injector's callback all end in
 * Engine::runFrame, and an observer set at construction notes screen changes meanwhile. The
 * queries walk the node tree as the last frame left it.
 */
#include "engine/app/Harness.h"

#include <cxxabi.h>

#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <typeinfo>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/TimeTolerance.h"
#include "engine/host/HostBridge.h"
#include "engine/host/RecordingHost.h"
#include "engine/storage/SettingsStore.h"

namespace engine {

namespace {
// The dereferenced pointer gives typeid the object's dynamic class, so a derived screen reports
// its own name. If demangling fails, the mangled name is returned; null gives an empty string.
std::string className(const Screen* screen) {
    if (!screen) return {};
    const char* mangled = typeid(*screen).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : mangled;
    std::free(plain);
    return out;
}
}  // namespace

Harness::Harness(Size frameSize) {
    resetLog();
    setLogCapture(true);
    Engine::Options options;
    options.frameSize = frameSize;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "playshelf-data-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, hence the mutable buffer. On failure
    // dataFolder_ stays empty, which makes the Engine keep its settings in memory.
    if (mkdtemp(pattern.data())) dataFolder_ = pattern;
    options.dataFolder = dataFolder_;
    engine_ = std::make_unique<Engine>(options);
    engine_->screens().addChangeObserver([this](const ScreenChange& c) {
        // The name is stored as text, not as a screen pointer, so a record outlives its screen.
        changes_.push_back({className(c.to), c.transition.kind, c.transition.duration, c.frame});
    });
    touches_ = std::make_unique<TouchInjector>(TouchDispatcher::instance(), [this] { step(); });
}

Harness::~Harness() {
    // The injector refers to the Engine's dispatcher, so it goes first. The Engine follows before
    // its folder is removed, since its settings store works there.
    touches_.reset();
    engine_.reset();
    if (!dataFolder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dataFolder_, ignored);
    }
    resetLog();
    setLogCapture(false);
}

Screen* Harness::runBareScreen() {
    Screen* screen = Screen::create();
    runScreen(screen);
    return screen;
}

void Harness::runScreen(Screen* screen) {
    if (screens().runningScreen())
        screens().replace(screen);
    else
        screens().runFirst(screen);
}

Screen* Harness::runningScreen() const {
    return engine_->screens().runningScreen();
}

SettingsStore& Harness::store() {
    return SettingsStore::instance();
}

RecordingHost& Harness::host() {
    // The Engine starts with a recording host; a test that swapped it has no recorder.
    static RecordingHost detached;
    auto* host = dynamic_cast<RecordingHost*>(HostBridge::instance().backend());
    return host ? *host : detached;
}

void Harness::deliverReward() {
    HostBridge::instance().reportRewarded();
}

RecordingAudio& Harness::sounds() {
    static RecordingAudio detached;
    auto* sounds = dynamic_cast<RecordingAudio*>(AudioPlayer::instance().backend());
    return sounds ? *sounds : detached;
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->runFrame(kFrame);
}

void Harness::advance(double seconds) {
    if (!(seconds > 0)) return;
    // Half a second gives 30 frames and 0.51 s gives 30.6, rounded up to 31. Subtracting the
    // tolerance keeps a quotient that floating-point error left just above 30 from costing an
    // extra frame.
    step(int(std::ceil(seconds / kFrame - kTimeEpsilon)));
}

void Harness::stepDrawing(Canvas& canvas) {
    engine_->runFrame(kFrame, &canvas);
}

Node* Harness::findByName(std::string_view name, Node* root) const {
    Node* found = nullptr;
    // Returning true ends the walk, so the first match wins, a parent before its children.
    walk(root, [&](Node* n) { return n->name() == name ? (found = n, true) : false; });
    return found;
}

Node* Harness::findByTag(int tag, Node* root) const {
    Node* found = nullptr;
    walk(root, [&](Node* n) { return n->tag() == tag ? (found = n, true) : false; });
    return found;
}

Node* Harness::findByFrameName(std::string_view frameName, Node* root) const {
    Node* found = nullptr;
    walk(root,
         [&](Node* n) { return n->shownFrameName() == frameName ? (found = n, true) : false; });
    return found;
}

std::vector<Node*> Harness::findAllByFrameName(std::string_view frameName, Node* root) const {
    std::vector<Node*> out;
    walk(root, [&](Node* n) {
        if (n->shownFrameName() == frameName) out.push_back(n);
        // False keeps the walk going through the whole tree.
        return false;
    });
    return out;
}

Node* Harness::findByText(std::string_view text, Node* root) const {
    Node* found = nullptr;
    walk(root, [&](Node* n) { return n->shownText() == text ? (found = n, true) : false; });
    return found;
}

}  // namespace engine
