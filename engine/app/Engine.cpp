#include "engine/app/Engine.h"

#include <filesystem>

#include "engine/audio/AudioPlayer.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/base/Counted.h"
#include "engine/base/Log.h"
#include "engine/core/ActionRunner.h"
#include "engine/core/NodeObservers.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenRunner.h"
#include "engine/host/HostBridge.h"
#include "engine/host/RecordingHost.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/physics/PhysicsBodies.h"
#include "engine/resources/FileLocator.h"
#include "engine/resources/FontLibrary.h"
#include "engine/resources/ImageCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/storage/SettingsStore.h"
#include "engine/system/Clock.h"
#include "engine/system/Random.h"
#include "engine/ui/ParticleRandom.h"

namespace engine {

namespace {
Engine* currentEngine = nullptr;

// Objects pooled during start-up, or left by a run before, drain with their frame; at the
// end of a run every pooled object goes, also those pooled by destructors meanwhile.
void drainPool() {
    for (int round = 0; round < 64 && ReleasePool::instance().pendingCount() > 0; ++round)
        ReleasePool::instance().drain();
}
}  // namespace

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(const Options& options)
    : previous_(currentEngine), hooks_(size_t(FramePhase::Release) + 1) {
    if (currentEngine)
        log(LogLevel::Error, "engine", "an Engine was made while another runs; it takes over");
    currentEngine = this;
    drainPool();
    // Core services first: the others may use them while they are made.
    own<NodeObservers>();
    screens_ = &own<ScreenRunner>();
    actions_ = &own<ActionRunner>();
    scheduler_ = &own<Scheduler>();
    screens_->setFrameSize(options.frameSize);
    screens_->setDesignResolution(options.frameSize.width, options.frameSize.height);
    installServices(options);
}

void Engine::installServices(const Options& options) {
    // The services of the other concerns, one line each, with their frame hooks, e.g.:
    //   auto& touches = own<TouchDispatcher>();
    //   addPhaseHook(FramePhase::Input, [&touches](double) { touches.dispatchQueued(); });
    // Resources first: files, pictures, frames and fonts, which every later kind may load.
    auto& files = own<FileLocator>(options.resourceRoot.empty() ? "." : options.resourceRoot);
    auto& images = own<ImageCache>(files);
    // Pages of mapped pictures that only earlier screens drew are given back at each change.
    screens_->addChangeObserver([&images](const ScreenChange&) { images.releaseIdlePages(); });
    own<SpriteFrameCache>(files, images);
    own<FontLibrary>(files);
    auto& touches = own<TouchDispatcher>(&NodeObservers::instance());
    addPhaseHook(FramePhase::Input,
                 [this, &touches](double) { touches.process(screens_->isTransitionRunning()); });
    own<ParticleRandom>();

    // Services of the platform: clock and random numbers, settings store, sound, host bridge,
    // notices and physics. Headless backends by default; the desktop program swaps in the
    // SDL2_mixer player and the desktop host.
    auto& clock = own<Clock>(options.systemClock ? Clock::Mode::System : Clock::Mode::Virtual);
    own<Random>(options.seed);
    if (options.dataFolder.empty())
        own<SettingsStore>();
    else
        own<SettingsStore>(std::filesystem::path(options.dataFolder));
    auto frame = [this] { return int64_t(frameNumber()); };
    auto sounds = std::make_unique<RecordingAudio>();
    sounds->setFrameSource(frame);
    auto& audio = own<AudioPlayer>(std::move(sounds));
    auto host = std::make_unique<RecordingHost>();
    host->setFrameSource(frame);
    auto& bridge = own<HostBridge>(std::move(host));
    own<NotificationCenter>();
    own<PhysicsBodies>(&NodeObservers::instance());
    // (1) The clock moves with the frame, then finished-ad reports due by now are handed on.
    // From the second frame on, the first one being shown, sounds whose preloading waited
    // for it are loaded.
    addPhaseHook(FramePhase::HostReports, [this, &clock, &bridge, &audio](double dt) {
        clock.advance(dt);
        bridge.runDueReports(totalTime());
        if (frameNumber() >= 2) audio.loadQueued();
    });
    // (4) The physics world of the running screen, if it is a physics screen.
    addPhaseHook(FramePhase::Physics, [this](double dt) {
        if (auto* screen = dynamic_cast<PhysicsScreen*>(screens_->runningScreen()))
            if (ScreenWorld* world = screen->world()) world->step(dt);
    });
}

Engine::~Engine() {
    // Screens go first, while every service they may call on is still there.
    screens_->shutDown();
    drainPool();
    hooks_.clear();
    actions_->clear();
    scheduler_->clear();
    drainPool();
    while (!owned_.empty()) owned_.pop_back();  // reverse order of installation
    drainPool();
    currentEngine = previous_;
}

Engine* Engine::current() {
    return currentEngine;
}

uint64_t Engine::frameNumber() const {
    return screens_->frameNumber();
}

double Engine::totalTime() const {
    return screens_->totalTime();
}

void Engine::addPhaseHook(FramePhase phase, PhaseHook hook) {
    if (!hook) return;
    hooks_[size_t(phase)].push_back(std::move(hook));
}

void Engine::runHooks(FramePhase phase, double dt) {
    auto& list = hooks_[size_t(phase)];
    for (size_t i = 0; i < list.size(); ++i) list[i](dt);
}

bool Engine::runFrame(double dt, Canvas* canvas) {
    if (!screens_->isLoopRunning()) return false;
    dt = screens_->beginFrame(dt);
    runHooks(FramePhase::HostReports, dt);
    runHooks(FramePhase::Input, dt);
    actions_->update(dt);
    runHooks(FramePhase::Actions, dt);
    runHooks(FramePhase::Physics, dt);
    scheduler_->runFrameUpdates(dt);
    runHooks(FramePhase::FrameUpdates, dt);
    scheduler_->runTimers(dt);
    runHooks(FramePhase::Timers, dt);
    screens_->applyPendingChange(dt);
    runHooks(FramePhase::ScreenChange, dt);
    if (canvas) {
        frameCanvas_ = canvas;
        screens_->draw(*canvas);
        runHooks(FramePhase::Draw, dt);
        frameCanvas_ = nullptr;
    }
    runHooks(FramePhase::Release, dt);
    ReleasePool::instance().drain();
    return true;
}

}  // namespace engine
