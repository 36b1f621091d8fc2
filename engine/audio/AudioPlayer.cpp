/*
 * Gives out sound ids and stands between callers and the backend that makes the sound. A play
 * request first loads waiting preloads, opens the device if needed, resolves and decodes the file,
 * then starts it under a new id. Results for files, good or bad, are remembered until the resolver
 * changes or the player shuts down. Ended sounds are not reported back; they are found by asking
 * the backend.
 */
#include "engine/audio/AudioPlayer.h"

#include <algorithm>

#include "engine/audio/RecordingAudio.h"
#include "engine/base/Log.h"
#include "engine/resources/FileLocator.h"

namespace engine {
namespace {
AudioPlayer* installed = nullptr;

float clampVolume(float volume) {
    if (!(volume >= 0.0f)) return 0.0f;  // also NaN
    return std::min(volume, 1.0f);
}

// An empty result is how ready() learns that the file was not found.
std::string locate(std::string_view file) {
    FileLocator& locator = FileLocator::instance();
    return locator.exists(file) ? locator.fullPath(file) : std::string();
}
}  // namespace

AudioPlayer& AudioPlayer::instance() {
    if (!installed) {
        static AudioPlayer fallback;
        logOnce(LogLevel::Warn, "engine", "audio-fallback",
                "audio player used with no engine running; sounds are only recorded");
        return fallback;
    }
    return *installed;
}

void AudioPlayer::install(AudioPlayer* player) {
    installed = player;
}

void AudioPlayer::uninstall(AudioPlayer* player) {
    // Clears the pointer only if this player is still the installed one, so tearing down an older
    // player leaves its successor in place.
    if (installed == player) installed = nullptr;
}

AudioPlayer::AudioPlayer(std::unique_ptr<AudioBackend> backend, Resolver resolver)
    : backend_(backend ? std::move(backend) : std::make_unique<RecordingAudio>()),
      resolver_(resolver ? std::move(resolver) : Resolver(locate)) {}

AudioPlayer::~AudioPlayer() {
    shutDown();
}

void AudioPlayer::setBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend is closed while still owned, and the remembered files are dropped so that
    // the new one decodes them itself. nextId_ carries on, so an id from before is never given to
    // another sound.
    shutDown();
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudio>();
}

void AudioPlayer::setResolver(Resolver resolver) {
    resolver_ = resolver ? std::move(resolver) : Resolver(locate);
    // Paths and failures found through the old resolver may not hold for the new one.
    loaded_.clear();
    unplayable_.clear();
}

// The device is tried once until shutDown. A failure is remembered in silent_, so later calls
// return false without trying again.
bool AudioPlayer::start() {
    if (started_) return !silent_;
    started_ = true;
    silent_ = !backend_->open();
    if (silent_) {
        const std::string why = backend_->openError();
        logOnce(LogLevel::Warn, "engine", "audio-device",
                why.empty()
                    ? std::string("no sound device could be opened; the program runs silent")
                    : "no sound device could be opened (" + why + "); the program runs silent");
    }
    return !silent_;
}

// Returns the path of a decoded file, or an empty string. A file that failed is not looked up or
// decoded again on later requests.
std::string AudioPlayer::ready(std::string_view file) {
    if (auto it = loaded_.find(file); it != loaded_.end()) return it->second;
    if (unplayable_.contains(file)) return {};
    std::string path = resolver_(file);
    const char* problem = path.empty() ? "cannot be found" : nullptr;
    if (!problem && !backend_->load(path)) problem = "cannot be decoded";
    if (problem) {
        unplayable_.emplace(file);
        logOnce(LogLevel::Warn, "engine", "sound:" + std::string(file),
                "sound " + std::string(file) + " " + problem + "; it is not played");
        return {};
    }
    loaded_.emplace(std::string(file), path);
    return path;
}

void AudioPlayer::preload(std::string_view file) {
    if (!started_ && backend_->defersPreloads()) {
        queued_.emplace_back(file);
        return;
    }
    if (start()) ready(file);
}

void AudioPlayer::loadQueued() {
    if (queued_.empty()) return;
    const std::vector<std::string> files = std::move(queued_);
    // A moved-from vector has no promised content, so it is emptied explicitly. If the device then
    // fails to open, these preloads are dropped.
    queued_.clear();
    if (!start()) return;
    for (const std::string& file : files) ready(file);
}

int AudioPlayer::play(std::string_view file, bool loop, float volume) {
    // The observer hears of the request before anything can fail, so it also sees plays that stay
    // silent.
    if (playObserver_) playObserver_(file, loop, clampVolume(volume));
    loadQueued();
    if (!start()) return 0;
    std::string path = ready(file);
    if (path.empty()) return 0;
    forgetEnded();
    // The id is used up even if the backend refuses the sound: if 5 is refused, the caller gets 0,
    // the next attempt takes 6, and state(5) is Ended.
    int id = nextId_++;
    if (!backend_->play(id, std::string(file), path, loop, clampVolume(volume))) return 0;
    sounds_.emplace(id, Sound{std::string(file)});
    return id;
}

void AudioPlayer::stop(int id) {
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return;
    backend_->stop(id);
    sounds_.erase(it);
}

void AudioPlayer::setVolume(int id, float volume) {
    // A finished sound can stay in sounds_ until the next forgetEnded, so the backend is asked as
    // well.
    if (sounds_.contains(id) && backend_->isActive(id))
        backend_->setVolume(id, clampVolume(volume));
}

void AudioPlayer::pauseAll() {
    forgetEnded();
    for (auto& [id, sound] : sounds_) {
        // The flag keeps a repeated call from pausing the same sound twice, and tells resumeAll
        // which sounds to wake.
        if (sound.pausedByAll) continue;
        backend_->pause(id);
        sound.pausedByAll = true;
    }
}

void AudioPlayer::resumeAll() {
    forgetEnded();
    for (auto& [id, sound] : sounds_) {
        if (!sound.pausedByAll) continue;
        backend_->resume(id);
        sound.pausedByAll = false;
    }
}

void AudioPlayer::shutDown() {
    if (!started_) return;
    // In silent mode the open failed, so there is nothing to close. Clearing both flags below lets
    // the next start() try the device again.
    if (!silent_) backend_->close();
    sounds_.clear();
    loaded_.clear();
    unplayable_.clear();
    started_ = false;
    silent_ = false;
}

AudioPlayer::SoundState AudioPlayer::state(int id) {
    // Ids never given out are None, including the 0 that a failed play returns; ids given out
    // earlier but no longer held are Ended.
    if (id <= 0 || id >= nextId_) return SoundState::None;
    auto it = sounds_.find(id);
    if (it == sounds_.end() || !backend_->isActive(id)) return SoundState::Ended;
    return it->second.pausedByAll ? SoundState::Paused : SoundState::Playing;
}

void AudioPlayer::forgetEnded() {
    // Paused sounds count as active, so they survive this sweep.
    std::erase_if(sounds_, [&](const auto& entry) { return !backend_->isActive(entry.first); });
}

}  // namespace engine
