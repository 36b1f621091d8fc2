#pragma once
// Sound effects by file name. Every sound started gets an id, from 1 up and never reused in a
// run; 0 means "no sound" (a file that cannot be found or decoded, or no sound device), and
// stopping it, or an id that has finished, does nothing. The device opens on first use; after
// a shutdown the next use opens it again.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioPlayer {
  public:
    enum class SoundState { None, Playing, Paused, Ended };
    // The full path of a sound file, or "" when it is found nowhere.
    using Resolver = std::function<std::string(std::string_view file)>;

    static AudioPlayer& instance();
    static void install(AudioPlayer* player);
    static void uninstall(AudioPlayer* player);

    // With no backend the player records (headless); with no resolver, files are found
    // through the installed file locator.
    explicit AudioPlayer(std::unique_ptr<AudioBackend> backend = nullptr,
                         Resolver resolver = nullptr);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Shuts the current backend down and uses `backend` from the next call on.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* backend() const { return backend_.get(); }
    void setResolver(Resolver resolver);

    // Told of every sound asked for, before anything else happens, found or not, with or
    // without a device (the desktop program's dump of a scripted run lists them).
    using PlayObserver = std::function<void(std::string_view file, bool loop, float volume)>;
    void setPlayObserver(PlayObserver observer) { playObserver_ = std::move(observer); }

    // Loads `file` now, or, with a backend that defers preloads and no device open yet, keeps
    // it for `loadQueued` (a play loads the kept ones first).
    void preload(std::string_view file);
    // Opens the device and loads the preloads kept so far, in their order; the engine calls it
    // once the first frame is shown.
    void loadQueued();
    // Plays once, or over and over with `loop`; volume is clamped to [0, 1].
    int play(std::string_view file, bool loop = false, float volume = 1.0f);
    void stop(int id);
    void setVolume(int id, float volume);
    // Pauses every sound that plays; resume starts again only those the pause stopped.
    void pauseAll();
    void resumeAll();
    // Stops everything and closes the device; harmless when already shut down.
    void shutDown();

    SoundState state(int id);
    bool isStarted() const { return started_; }
    bool isSilent() const { return silent_; }

  private:
    struct Sound {
        std::string file;
        bool pausedByAll = false;
    };
    bool start();
    // The loaded file's path, or "" (logged once per file) when it cannot be played.
    std::string ready(std::string_view file);
    void forgetEnded();

    std::unique_ptr<AudioBackend> backend_;
    Resolver resolver_;
    PlayObserver playObserver_;
    std::map<int, Sound> sounds_;                             // ids that may still sound
    std::map<std::string, std::string, std::less<>> loaded_;  // file -> path
    std::set<std::string, std::less<>> unplayable_;
    std::vector<std::string> queued_;  // preloads waiting for `loadQueued`
    int nextId_ = 1;
    bool started_ = false;
    bool silent_ = false;
};

}  // namespace engine
