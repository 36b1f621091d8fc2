/*
 * Plays sounds through SDL_mixer by tying the caller's sound ids to a fixed set of mixer channels.
 * A path has to be loaded while the device is open before play can find its decoded chunk; play
 * then claims a channel and writes the id there, and the later calls for that sound look the id up
 * again. Once another sound has taken the channel, the old id is no longer found, so late calls
 * for it cannot touch the new sound.
 */
#include "engine/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"

namespace engine {

namespace {

// The sound libraries below SDL (ALSA, PulseAudio) print their own errors straight to the
// standard error when there is no device; while a device is opened those lines are dropped,
// and the program says in one line of its own that it runs silent.
class QuietStandardError {
  public:
    QuietStandardError() {
        // Text already buffered is flushed first, so it reaches the real stream and not /dev/null.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when a saved copy exists, since without one the destructor could not
        // restore the stream.
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        // Flushed while the redirection still holds, so text buffered in the meantime is dropped
        // too.
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace

MixerAudio::~MixerAudio() {
    close();
}

bool MixerAudio::open() {
    if (open_) return true;
    int status = 0;
    {
        const QuietStandardError quiet;
        status = SDL_InitSubSystem(SDL_INIT_AUDIO);
    }
    if (status != 0) {
        openError_ = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_MP3);  // the mixer may decode MP3 without the optional library
    {
        const QuietStandardError quiet;
        status = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024);
    }
    if (status != 0) {
        // The message is copied before the teardown calls, which could replace it; what was
        // started is then undone in reverse order.
        openError_ = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    channels_.assign(kChannels, Channel{});
    open_ = true;
    return true;
}

void MixerAudio::close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    // Freed after every channel has stopped and while the mixer is still open, so no channel is
    // left reading a chunk.
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    channels_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

bool MixerAudio::load(const std::string& path) {
    if (!open_) return false;
    if (chunks_.contains(path)) return true;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return false;
    chunks_.emplace(path, chunk);
    return true;
}

int MixerAudio::channelOf(int id) const {
    for (size_t c = 0; c < channels_.size(); ++c) {
        if (channels_[c].id == id) return static_cast<int>(c);
    }
    return -1;
}

int MixerAudio::freeChannel() {
    int oldest = -1;
    for (size_t c = 0; c < channels_.size(); ++c) {
        // A sound that ran out leaves its id on the channel, so the mixer is asked as well.
        if (channels_[c].id == 0 || !Mix_Playing(static_cast<int>(c))) {
            channels_[c].id = 0;
            return static_cast<int>(c);
        }
        // A lower start number means an older sound: with 7, 3 and 9 all playing, the channel
        // holding 3 is taken.
        if (oldest < 0 || channels_[c].started < channels_[size_t(oldest)].started)
            oldest = static_cast<int>(c);
    }
    if (oldest >= 0) {
        Mix_HaltChannel(oldest);
        channels_[size_t(oldest)].id = 0;
    }
    return oldest;
}

bool MixerAudio::play(int id, const std::string&, const std::string& path, bool loop,
                      float volume) {
    auto chunk = chunks_.find(path);
    if (!open_ || chunk == chunks_.end()) return false;
    int channel = freeChannel();
    if (channel < 0) return false;
    // Set before the start, because the channel still has the volume of its previous sound; 0.5
    // becomes 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, chunk->second, loop ? -1 : 0) < 0) {
        logf(LogLevel::Warn, "engine", "audio: %s", Mix_GetError());
        return false;
    }
    // Written only after a successful start, so a failed play leaves the channel free.
    channels_[size_t(channel)] = {id, ++starts_};
    return true;
}

void MixerAudio::stop(int id) {
    int channel = channelOf(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    channels_[size_t(channel)].id = 0;
}

void MixerAudio::setVolume(int id, float volume) {
    if (int channel = channelOf(id); channel >= 0)
        Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void MixerAudio::pause(int id) {
    if (int channel = channelOf(id); channel >= 0) Mix_Pause(channel);
}

void MixerAudio::resume(int id) {
    if (int channel = channelOf(id); channel >= 0) Mix_Resume(channel);
}

bool MixerAudio::isActive(int id) {
    int channel = channelOf(id);
    // A paused channel counts as playing for the mixer.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace engine
