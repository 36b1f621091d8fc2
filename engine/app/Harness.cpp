#include "engine/app/Harness.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/TimeTolerance.h"

namespace engine {

namespace {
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
    engine_ = std::make_unique<Engine>(Engine::Options{frameSize});
    engine_->screens().addChangeObserver([this](const ScreenChange& c) {
        changes_.push_back({className(c.to), c.transition.kind, c.transition.duration, c.frame});
    });
    touches_ = std::make_unique<TouchInjector>(TouchDispatcher::instance(), [this] { step(); });
}

Harness::~Harness() {
    touches_.reset();
    engine_.reset();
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

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->runFrame(kFrame);
}

void Harness::advance(double seconds) {
    if (!(seconds > 0)) return;
    step(int(std::ceil(seconds / kFrame - kTimeEpsilon)));
}

void Harness::stepDrawing(Canvas& canvas) {
    engine_->runFrame(kFrame, &canvas);
}

Node* Harness::findByName(std::string_view name, Node* root) const {
    Node* found = nullptr;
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
