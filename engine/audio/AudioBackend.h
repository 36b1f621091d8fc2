#pragma once
// What makes the sound for the audio player: a device (SDL2_mixer) or a recorder. The player
// keeps the ids and their rules; a backend only opens, decodes and plays what it is told.

#include <string>

namespace engine {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // False when there is no sound device: the player then stays silent.
    virtual bool open() = 0;
    // Why the last open failed, for the one line that says the program runs silent.
    virtual std::string openError() const { return {}; }
    // Stops everything and lets go of every decoded sound and the device.
    virtual void close() = 0;
    // Decodes the file at `path` into memory, once; false when it cannot be decoded.
    virtual bool load(const std::string& path) = 0;
    // True when opening the device and decoding the preloaded sounds should wait until the
    // first frame is shown, because they would hold that frame up (a real device, whose
    // opening alone can take a tenth of a second). A recorder loads at once.
    virtual bool defersPreloads() const { return false; }
    // Starts the sound `file` (found at `path`, loaded) under `id`; false when it cannot.
    virtual bool play(int id, const std::string& file, const std::string& path, bool loop,
                      float volume) = 0;
    virtual void stop(int id) = 0;
    virtual void setVolume(int id, float volume) = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    // Whether `id` still sounds or is paused, rather than finished or pushed out.
    virtual bool isActive(int id) = 0;
};

}  // namespace engine
