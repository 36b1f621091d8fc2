#pragma once
// What a run's host and audio player were asked, kept for the dump of a scripted run. The
// host log wraps the real backend (the desktop host, or the headless recorder) and passes
// every call on; sounds are heard from the audio player as they are asked for.

#include <memory>
#include <string>
#include <vector>

#include "engine/host/HostBridge.h"

namespace engine {

struct HostCallRecord {
    std::string className;
    std::string method;
    std::vector<HostArg> args;
};

struct SoundRecord {
    std::string file;
    float volume = 1;
};

class HostCallLog : public HostBackend {
  public:
    explicit HostCallLog(std::unique_ptr<HostBackend> inner) : inner_(std::move(inner)) {}

    bool has(std::string_view className, std::string_view method) override;
    bool call(std::string_view className, std::string_view method,
              std::span<const HostArg> args) override;
    void attach(HostBridge* bridge) override;

    const std::vector<HostCallRecord>& calls() const { return calls_; }
    HostBackend* inner() const { return inner_.get(); }

  private:
    std::unique_ptr<HostBackend> inner_;
    std::vector<HostCallRecord> calls_;
};

}  // namespace engine
