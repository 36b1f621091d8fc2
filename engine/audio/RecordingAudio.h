#pragma once
// The headless backend: no device, no decoding; it keeps every call it gets, with the frame
// it came in, for tests and scripts. Its sounds have no length: one plays until stopped.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct AudioCall {
    enum class Kind { Open, Close, Load, Play, Stop, SetVolume, Pause, Resume };
    Kind kind;
    int id = 0;
    std::string file;  // the name played, or the path loaded
    bool loop = false;
    float volume = 0;
    int64_t frame = 0;
};

class RecordingAudio : public AudioBackend {
  public:
    bool open() override;
    void close() override;
    bool load(const std::string& path) override;
    bool play(int id, const std::string& file, const std::string& path, bool loop,
              float volume) override;
    void stop(int id) override;
    void setVolume(int id, float volume) override;
    void pause(int id) override;
    void resume(int id) override;
    bool isActive(int id) override { return active_.contains(id); }

    const std::vector<AudioCall>& calls() const { return calls_; }
    // The play calls alone, in order.
    std::vector<AudioCall> plays() const;
    void clearCalls() { calls_.clear(); }
    void setFrameSource(std::function<int64_t()> frame) { frame_ = std::move(frame); }
    // Plays a machine without a sound device.
    void setDeviceAvailable(bool available) { deviceAvailable_ = available; }

  private:
    void record(AudioCall call);
    std::vector<AudioCall> calls_;
    std::set<int> active_;
    std::function<int64_t()> frame_;
    bool deviceAvailable_ = true;
};

}  // namespace engine
