#pragma once
// The desktop backend: SDL2_mixer with 32 mixing channels, sounds decoded into memory once
// (MP3 through the mixer's own decoders). When every channel is busy, a new sound takes the
// channel of the sound that started longest ago. Channel state is polled from the frame
// thread; the mixer's audio thread never calls back into the program.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class MixerAudio : public AudioBackend {
  public:
    static constexpr int kChannels = 32;

    ~MixerAudio() override;

    bool open() override;
    std::string openError() const override { return openError_; }
    void close() override;
    bool load(const std::string& path) override;
    bool defersPreloads() const override { return true; }
    bool play(int id, const std::string& file, const std::string& path, bool loop,
              float volume) override;
    void stop(int id) override;
    void setVolume(int id, float volume) override;
    void pause(int id) override;
    void resume(int id) override;
    bool isActive(int id) override;

  private:
    struct Channel {
        int id = 0;  // 0: free
        uint64_t started = 0;
    };
    // The channel `id` plays on, or -1.
    int channelOf(int id) const;
    int freeChannel();

    bool open_ = false;
    std::string openError_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<Channel> channels_;
    uint64_t starts_ = 0;
};

}  // namespace engine
