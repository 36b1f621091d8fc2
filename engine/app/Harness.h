#pragma once
// The headless harness of engine and game tests: a fresh Engine with a frame size, a screen
// to run, frames of exactly 1/60 s, and queries over the running screen's tree.
//
// Other concerns add their parts here as they land: touch injection (input), the host-call
// recorder (host bridge), the sound recorder (audio), store access (settings store).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenRunner.h"
#include "engine/input/TouchInjector.h"

namespace engine {

class Canvas;
class RecordingAudio;
class RecordingHost;
class SettingsStore;

class Harness {
  public:
    static constexpr double kFrame = 1.0 / 60;

    explicit Harness(Size frameSize = {1080, 2340});
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;
    ~Harness();

    Engine& engine() { return *engine_; }
    ScreenRunner& screens() { return engine_->screens(); }

    // --- Screens -------------------------------------------------------------------------
    // Makes a plain screen and runs it as the first screen.
    Screen* runBareScreen();
    // Runs `screen` as the first screen (or asks for it to replace the running one).
    void runScreen(Screen* screen);
    Screen* runningScreen() const;

    struct ScreenChangeRecord {
        std::string screenClass;  // e.g. "engine::Screen"
        TransitionKind kind;
        double duration;
        uint64_t frame;
    };
    const std::vector<ScreenChangeRecord>& screenChanges() const { return changes_; }

    // --- Input ---------------------------------------------------------------------------
    // Touches in design units and typing into the focused edit box, dispatched at the input
    // phase of the next frame (`tap` and `drag` step frames themselves).
    TouchInjector& touches() { return *touches_; }

    // --- Services ------------------------------------------------------------------------
    // The settings store, on a data folder of this harness's own (removed at its end).
    SettingsStore& store();
    const std::string& dataFolder() const { return dataFolder_; }
    // The host calls made; `deliverReward` reports a finished ad as the host would (it is
    // handed on at the next frame).
    RecordingHost& host();
    void deliverReward();
    // The sounds played.
    RecordingAudio& sounds();

    // --- Time ----------------------------------------------------------------------------
    void step(int frames = 1);
    // Whole frames covering `seconds` (rounded up).
    void advance(double seconds);
    // One frame that also draws into `canvas`.
    void stepDrawing(Canvas& canvas);

    // --- Node queries over the running screen's tree (or `root`'s), depth first in
    // drawing order; null / empty when nothing matches. -------------------------------
    template <typename T>
    T* find(Node* root = nullptr) const {
        T* found = nullptr;
        walk(root, [&](Node* n) {
            found = dynamic_cast<T*>(n);
            return found != nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> findAll(Node* root = nullptr) const {
        std::vector<T*> out;
        walk(root, [&](Node* n) {
            if (T* t = dynamic_cast<T*>(n)) out.push_back(t);
            return false;
        });
        return out;
    }
    Node* findByName(std::string_view name, Node* root = nullptr) const;
    Node* findByTag(int tag, Node* root = nullptr) const;
    Node* findByFrameName(std::string_view frameName, Node* root = nullptr) const;
    std::vector<Node*> findAllByFrameName(std::string_view frameName, Node* root = nullptr) const;
    Node* findByText(std::string_view text, Node* root = nullptr) const;

    static Rect worldBox(const Node* node) { return node ? node->worldBox() : Rect{}; }
    static uint8_t displayedOpacity(const Node* node) {
        return node ? node->displayedOpacity() : 0;
    }
    static Color displayedColor(const Node* node) {
        return node ? node->displayedColor() : Color{};
    }
    // Visible together with all its ancestors.
    static bool isShown(const Node* node) { return node && node->isShownWithAncestors(); }

  private:
    template <typename F>
    void walk(Node* root, F&& visit) const {
        Node* start = root ? root : static_cast<Node*>(runningScreen());
        if (start) walkFrom(start, visit);
    }
    template <typename F>
    static bool walkFrom(Node* node, F& visit) {
        if (visit(node)) return true;
        for (Node* child : node->children())
            if (walkFrom(child, visit)) return true;
        return false;
    }

    std::string dataFolder_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<TouchInjector> touches_;
    std::vector<ScreenChangeRecord> changes_;
};

}  // namespace engine
